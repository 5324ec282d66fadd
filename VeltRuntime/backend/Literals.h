// The constants of a method body. A number, and `null`, takes the type that its context asks for.
#pragma once

#include "backend/VExpression.h"

namespace velt {

class VLiteralExp : public VExpression {
protected:
    VLiteralExp(SourcePosition source, const std::vector<u32>& classIds);

    /// Chooses the first of the classes that is a candidate and, when there is a list, stands in it.
    bool chooseFirst(std::initializer_list<u32> classIds, const VTypeList* acceptable);
};

class VLiteralExpBoolean final : public Cloneable<VLiteralExpBoolean, VLiteralExp> {
public:
    VLiteralExpBoolean(SourcePosition source, bool value);

private:
    bool emit(CodeBuilder& code) const override;

    bool value_;
};

class VLiteralExpCharacter final : public Cloneable<VLiteralExpCharacter, VLiteralExp> {
public:
    VLiteralExpCharacter(SourcePosition source, char16_t value);

private:
    bool emit(CodeBuilder& code) const override;

    char16_t value_;
};

class VLiteralExpString final : public Cloneable<VLiteralExpString, VLiteralExp> {
public:
    VLiteralExpString(SourcePosition source, std::u16string text);

    const std::u16string& text() const { return text_; }

private:
    bool emit(CodeBuilder& code) const override;

    std::u16string text_;
};

class VLiteralExpFloat final : public Cloneable<VLiteralExpFloat, VLiteralExp> {
public:
    VLiteralExpFloat(SourcePosition source, double value, bool floatSuffix);

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;

    double value_;
};

/// No suffix, "b", "s", "i" and "l".
enum class SizeSuffix : u8 { None, Byte, Short, Int, Long };

struct IntegerConstant {
    u64 magnitude = 0;
    bool negative = false;
    bool unsignedSuffix = false;
    SizeSuffix sizeSuffix = SizeSuffix::None;

    /// The value in two's complement.
    u64 bits() const { return negative ? 0 - magnitude : magnitude; }
};

/// Its candidates are the types that can hold the value and that its suffixes allow, which may be none.
class VLiteralExpInteger final : public Cloneable<VLiteralExpInteger, VLiteralExp> {
public:
    VLiteralExpInteger(SourcePosition source, IntegerConstant value);

    const IntegerConstant& value() const { return value_; }

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;
    std::u16string heading() const override;

    IntegerConstant value_;
};

/// Its type is `void` as an object reference, and `method` as a method reference.
class VNull final : public Cloneable<VNull> {
public:
    explicit VNull(SourcePosition source);

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;
    std::u16string heading() const override { return className(); }
};

bool isNullLiteral(const VExpression& node);

} // namespace velt
