// Calls of a method by its name. Each node is given the methods that the name and the arguments admit.
#pragma once

#include "backend/VMethodList.h"

namespace velt {

/// A call without an object expression.
class VCallMethod : public VMethodChoice {
protected:
    VCallMethod(SourcePosition source, const VMethodList& methods, Expressions arguments);

    bool resolve(const VTypeList* acceptable) override;
    bool checkParts() override { return checkUsedMember() && checkOperands(); }
    /// Makes a static call.
    bool emit(CodeBuilder& code) const override;
};

/// `name(arguments)` on the running method's own object, and the call of the parent's constructor.
class VCallMethodLocalInst final : public Cloneable<VCallMethodLocalInst, VCallMethod> {
public:
    VCallMethodLocalInst(SourcePosition source, const VMethodList& methods, Expressions arguments);

private:
    bool emit(CodeBuilder& code) const override;

    const VClass& dispatchClass_;
};

/// `name(arguments)` for a static method.
class VCallMethodLocalStatic final : public Cloneable<VCallMethodLocalStatic, VCallMethod> {
public:
    VCallMethodLocalStatic(SourcePosition source, const VMethodList& methods, Expressions arguments)
        : Cloneable(source, methods, std::move(arguments))
    {
    }
};

/// `Class.name(arguments)`
class VCallMethodClassStatic final : public Cloneable<VCallMethodClassStatic, VCallMethod> {
public:
    VCallMethodClassStatic(SourcePosition source, const VMethodList& methods, Expressions arguments)
        : Cloneable(source, methods, std::move(arguments))
    {
    }
};

/// `object.name(arguments)`
class VOperatorDotCallInst final : public Cloneable<VOperatorDotCallInst, VMethodChoice> {
public:
    /// Looks the methods up in the classes that `left` may have, and reports when there are none.
    static ExpressionPtr create(SourcePosition source, ExpressionPtr left, std::u16string_view name,
                                Expressions arguments);
    VOperatorDotCallInst(SourcePosition source, ExpressionPtr left, const VMethodList& methods, Expressions arguments);

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;
    bool emitVirtualCall(CodeBuilder& code) const;

    VExpression& left() const { return operand(0); }
    ExpressionSpan arguments() const { return operands().subspan(1); }
};

} // namespace velt
