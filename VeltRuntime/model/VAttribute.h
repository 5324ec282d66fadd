// One attribute of a class, and where its value lives.
#pragma once

#include "model/VClassMember.h"

namespace velt {

/// A copy of an object copies what its child attributes hold, and shares the rest.
enum class VeltAttributeType : u32 { Instance, Static, Parent, Child };

class VAttribute final : public VClassMember {
public:
    VAttribute(VBaseClass& owner, VAccess access, TypePtr type, std::u16string_view name, VeltAttributeType kind)
        : VClassMember(owner, access, std::move(type), name), kind_(kind)
    {
    }

    std::u16string toString() const override;
    std::u16string toHtml() const override;

    VeltAttributeType kind() const { return kind_; }
    bool isStatic() const { return kind_ == VeltAttributeType::Static; }
    bool holdsReference() const { return type().storageKind() == VStorageKind::Reference; }
    /// In the object's attribute storage, or in the owner's static memory.
    u32 offset() const { return offset_; }
    u32 position() const { return position_; }
    i32 referenceIndex() const { return referenceIndex_; }

    /// Where a static attribute's value lies. Throws VRuntimeException until the static memory exists.
    u8* staticAddress() const;
    /// Zero-extended from its width.
    std::optional<u64> getStaticIntegralValue() const;
    std::optional<std::u16string> getStaticStringValue() const;

private:
    friend class VClass;

    VeltAttributeType kind_;
    u32 offset_ = 0;
    u32 position_ = 0;
    i32 referenceIndex_ = -1;
};

} // namespace velt
