// The descriptor of a primitive. Its only members are operators and casts, each of which is one instruction.
#pragma once

#include "model/VBaseClass.h"

namespace velt {

class VPrimitive final : public VValueType {
public:
    using VValueType::VValueType;

    bool addMethod(std::unique_ptr<VMethodAbstract> method) override;
    VClassType getClassType() const override { return VClassType::Primitive; }
    Methods findMethodsWithArgument(std::u16string_view name, const CallArgument& argument) const override;
    std::u16string toText() const override;

    bool addBinaryOperator(std::u16string_view token, u32 rightClassId, u32 resultClassId, VOpcode opcode,
                           std::optional<u8> secondByte = std::nullopt);
    bool addUnaryOperator(std::u16string_view token, u32 resultClassId, VOpcode opcode,
                          std::optional<u8> secondByte = std::nullopt);
    bool addCastOperator(u32 targetClassId, u8 conversion);
};

} // namespace velt
