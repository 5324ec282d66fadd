// The expressions that make objects and arrays.
#pragma once

#include "backend/VExpression.h"

namespace velt {

/// `new Class(arguments)`
class VNewObject final : public Cloneable<VNewObject> {
public:
    /// Reports when the class is abstract.
    static bool checkInstantiable(SourcePosition source, const VClass& created);
    /// Chooses the constructor, and reports when there is not exactly one.
    static ExpressionPtr create(SourcePosition source, const VClass& created, Expressions arguments);
    VNewObject(SourcePosition source, const VMethodAbstract& constructor, Expressions arguments);

private:
    bool checkParts() override { return checkUsedMember() && checkOperands(); }
    const VClassMember* usedMember() const override { return &constructor_; }
    bool emit(CodeBuilder& code) const override;

    const VMethodAbstract& constructor_;
};

/// `new Element[length]`
class VNewArray final : public Cloneable<VNewArray> {
public:
    /// The length comes from `VOperatorSubscript::createIndex`.
    VNewArray(SourcePosition source, TypePtr arrayType, ExpressionPtr length);

private:
    bool emit(CodeBuilder& code) const override;
};

/// `{ elements }`. Its candidates are the arrays of the types that all its elements may have.
class VArrayInitializer final : public Cloneable<VArrayInitializer> {
public:
    explicit VArrayInitializer(SourcePosition source);

    /// Reports at the element when it has no value, or no type in common with those before it.
    bool addElement(ExpressionPtr element);

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;
};

} // namespace velt
