// The `if` statement and the three loops. Their operands come prepared.
#pragma once

#include "backend/VExpression.h"

namespace velt {

class VIf final : public Cloneable<VIf, VStatement> {
public:
    /// `ifFalse` is null without an `else`.
    VIf(SourcePosition source, ExpressionPtr condition, ExpressionPtr ifTrue, ExpressionPtr ifFalse);

private:
    enum Part { Condition, IfTrue, IfFalse };

    bool emit(CodeBuilder& code) const override;
    std::u16string_view operandLabel(std::size_t index) const override;
};

class VWhile final : public Cloneable<VWhile, VStatement> {
public:
    VWhile(SourcePosition source, ExpressionPtr condition, ExpressionPtr body);

private:
    enum Part { Condition, Body };

    bool emit(CodeBuilder& code) const override;
};

class VDoWhile final : public Cloneable<VDoWhile, VStatement> {
public:
    VDoWhile(SourcePosition source, ExpressionPtr body, ExpressionPtr condition);

private:
    enum Part { Body, Condition };

    bool emit(CodeBuilder& code) const override;
};

/// A `break` in any clause ends this loop, while a `continue` outside the body belongs to the enclosing one.
class VFor final : public Cloneable<VFor, VStatement> {
public:
    VFor(SourcePosition source, ExpressionPtr initializer, ExpressionPtr whileCondition, ExpressionPtr incrementExp,
         ExpressionPtr containedExp);

private:
    enum Part { Initializer, WhileCondition, IncrementExp, ContainedExp };

    bool emit(CodeBuilder& code) const override;
    std::u16string_view operandLabel(std::size_t index) const override;
};

} // namespace velt
