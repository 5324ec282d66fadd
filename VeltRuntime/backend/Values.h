// The small forms of expression that involve no method: parentheses, null tests, object casts, `typeof` and `this`.
#pragma once

#include "backend/VExpression.h"

namespace velt {

class VParentheses final : public Cloneable<VParentheses> {
public:
    /// Reports at the enclosed node when it has no value.
    static ExpressionPtr create(SourcePosition source, ExpressionPtr inner);
    VParentheses(SourcePosition source, ExpressionPtr inner);

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override { return inner().generateCode(code); }
    ExpressionPtr fold() override;
    std::u16string heading() const override { return u"VParentheses: ( "; }

    VExpression& inner() const { return operand(0); }
};

class VNullTest : public VExpression {
protected:
    VNullTest(SourcePosition source, ExpressionPtr operand, VOpcode test);

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;

    VOpcode test_;
};

class VNullEquals final : public Cloneable<VNullEquals, VNullTest> {
public:
    VNullEquals(SourcePosition source, ExpressionPtr operand) : Cloneable(source, std::move(operand), OP_IS_NULL) {}
};

class VNullNotEquals final : public Cloneable<VNullNotEquals, VNullTest> {
public:
    VNullNotEquals(SourcePosition source, ExpressionPtr operand) : Cloneable(source, std::move(operand), OP_IS_NOT_NULL)
    {
    }
};

/// A cast down the class tree, which gives null for an object of another class.
class VCastObjectExp final : public Cloneable<VCastObjectExp> {
public:
    VCastObjectExp(SourcePosition source, u32 targetClassId, ExpressionPtr operand);

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;
};

class VTypeOf final : public Cloneable<VTypeOf> {
public:
    VTypeOf(SourcePosition source, u32 targetClassId);

private:
    bool emit(CodeBuilder& code) const override;

    u32 targetClassId_;
};

/// Its type is the class being compiled.
class VThis final : public Cloneable<VThis> {
public:
    explicit VThis(SourcePosition source);

    bool isVariable() const override { return true; }

private:
    bool emit(CodeBuilder& code) const override;
};

} // namespace velt
