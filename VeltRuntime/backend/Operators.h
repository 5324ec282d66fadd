// Operators and primitive casts. Each is a method of its operand's class, named "operator" and the operator's text;
// that of a primitive is an instruction, which is emitted in place of a call.
#pragma once

#include "backend/VMethodList.h"

namespace velt {

class VOperatorBinary : public VMethodChoice {
protected:
    VOperatorBinary(SourcePosition source, ExpressionPtr left, ExpressionPtr right, const VMethodList& methods);

    /// Resolves both operands, and gives the methods that fit them and the context.
    VMethodList resolveOperands(const VTypeList* acceptable);
    bool emit(CodeBuilder& code) const override;

    VExpression& left() const { return operand(0); }
    VExpression& right() const { return operand(1); }
};

class VOperatorBinaryCall final : public Cloneable<VOperatorBinaryCall, VOperatorBinary> {
public:
    /// Null, without a message, when the operands have no such operator.
    static ExpressionPtr create(SourcePosition source, std::u16string_view operatorText, ExpressionPtr left,
                                ExpressionPtr right);
    VOperatorBinaryCall(SourcePosition source, std::u16string_view operatorText, ExpressionPtr left,
                        ExpressionPtr right, const VMethodList& methods);

private:
    bool resolve(const VTypeList* acceptable) override;
    ExpressionPtr fold() override;

    std::u16string operatorText_;
};

/// A compound assignment. It evaluates its target's operands twice, once to load and once to store.
class VAssignSC final : public Cloneable<VAssignSC, VOperatorBinary> {
public:
    /// The operator is written with its "=". Reports at the target when there is no operator method for it.
    static ExpressionPtr create(SourcePosition source, std::u16string_view operatorText, ExpressionPtr target,
                                ExpressionPtr value);
    using Cloneable::Cloneable;

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;
};

class VOperatorUnary : public VMethodChoice {
public:
    /// Makes a prefix or a postfix node.
    template <class Node>
    static ExpressionPtr create(SourcePosition source, std::u16string_view operatorText, ExpressionPtr operand)
    {
        const VMethodList methods = findMethods(source, operatorText, *operand);
        return methods.empty() ? nullptr : std::make_unique<Node>(source, std::move(operand), methods);
    }

protected:
    VOperatorUnary(SourcePosition source, ExpressionPtr operand, const VMethodList& methods);

    /// The methods for the operator. Reports why when there are none.
    static VMethodList findMethods(SourcePosition source, std::u16string_view operatorText, const VExpression& operand);

    bool resolve(const VTypeList* acceptable) override;
    /// Whether the operator is "++" or "--".
    bool storesResult() const;
};

class VOperatorUnaryPrefix final : public Cloneable<VOperatorUnaryPrefix, VOperatorUnary> {
public:
    using Cloneable::Cloneable;

private:
    bool emit(CodeBuilder& code) const override;
};

class VOperatorUnaryPostfix final : public Cloneable<VOperatorUnaryPostfix, VOperatorUnary> {
public:
    using Cloneable::Cloneable;

private:
    bool emit(CodeBuilder& code) const override;
};

class VCastPrimitiveExp final : public Cloneable<VCastPrimitiveExp, VMethodChoice> {
public:
    /// Reports when the operand can't be converted to the primitive.
    static ExpressionPtr create(SourcePosition source, const VBaseClass& primitive, ExpressionPtr operand);
    VCastPrimitiveExp(SourcePosition source, ExpressionPtr operand, const VMethodList& methods);

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;
};

} // namespace velt
