// Methods as values, and calls through such values.
//
// A call is built in two steps. `callableTypes` gives the method-reference types of the target that this form of call
// can use, or nothing when the target is no method reference. `keepAcceptingArguments` then narrows them, and the node
// is made from what is left.
#pragma once

#include "backend/VMethodList.h"

namespace velt {

class VMethodRefValue : public VMethodChoice {
protected:
    VMethodRefValue(SourcePosition source, const VMethodList& methods);

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;
    std::u16string heading() const override { return className(); }
};

/// `name`
class VMethodRefValueLocal final : public Cloneable<VMethodRefValueLocal, VMethodRefValue> {
public:
    VMethodRefValueLocal(SourcePosition source, const VMethodList& methods) : Cloneable(source, methods) {}
};

/// `Class.name`
class VMethodRefValueClass final : public Cloneable<VMethodRefValueClass, VMethodRefValue> {
public:
    VMethodRefValueClass(SourcePosition source, const VMethodList& methods) : Cloneable(source, methods) {}
};

/// Arguments are matched by equal types: neither a subclass nor a narrower primitive fits. False when no type is left.
bool keepAcceptingArguments(VTypeList& methodRefTypes, ExpressionSpan arguments);

class VMethodRefCall : public VExpression {
protected:
    /// The caller adds the operands.
    VMethodRefCall(SourcePosition source, VTypeList methodRefTypes, VOpcode call);

    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;
    std::u16string heading() const override { return className() + u':'; }

    virtual VExpression& target() const { return operand(0); }
    virtual ExpressionSpan arguments() const { return operands().subspan(1); }

    VTypeList typesReturning(const VTypeList* acceptable) const;
    /// Resolves the target to one of the types, and the arguments to that type's parameters.
    bool resolveCall(const VTypeList& types);

private:
    VTypeList methodRefTypes_;
    VOpcode call_;
};

/// `target(arguments)` for a reference to a static method.
class VMethodRefCallStatic final : public Cloneable<VMethodRefCallStatic, VMethodRefCall> {
public:
    static std::optional<VTypeList> callableTypes(const VExpression& target);
    VMethodRefCallStatic(SourcePosition source, ExpressionPtr target, VTypeList methodRefTypes, Expressions arguments);
};

/// `target(arguments)` on the running method's own object.
class VMethodRefCallLocalInst final : public Cloneable<VMethodRefCallLocalInst, VMethodRefCall> {
public:
    /// Nothing in a static method.
    static std::optional<VTypeList> callableTypes(const VExpression& target);
    VMethodRefCallLocalInst(SourcePosition source, ExpressionPtr target, VTypeList methodRefTypes,
                            Expressions arguments);
};

/// `left.(reference)(arguments)`
class VOperatorDotCallRefInst final : public Cloneable<VOperatorDotCallRefInst, VMethodRefCall> {
public:
    static std::optional<VTypeList> callableTypes(const VExpression& left, const VExpression& reference);
    VOperatorDotCallRefInst(SourcePosition source, ExpressionPtr left, ExpressionPtr reference,
                            VTypeList methodRefTypes, Expressions arguments);

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;
    std::u16string heading() const override { return VExpression::heading(); }

    VExpression& left() const { return operand(0); }
    VExpression& target() const override { return *operands_.back(); }
    ExpressionSpan arguments() const override { return operands().subspan(1, operands_.size() - 2); }
};

} // namespace velt
