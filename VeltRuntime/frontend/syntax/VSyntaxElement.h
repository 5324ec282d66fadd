// The bases of the syntax tree. A node records what was written; the parser owns all nodes, and they borrow one
// another.
#pragma once

#include "backend/VExpression.h"

namespace velt {

class Parser;

struct VSyntaxElement {
    virtual ~VSyntaxElement() = default;

    /// Reports a semantic error at this syntax.
    Failure fail(std::u16string_view message) const { return reportSemanticError(message, start); }

    /// Of the first token.
    SourcePosition start;
};

struct VSyntaxExpression;
using SyntaxPtr = const VSyntaxExpression*;

/// An expression or a statement.
struct VSyntaxExpression : VSyntaxElement {
    /// The semantic node, for the method being compiled. Null after a failure, which the caller reports in its turn.
    ExpressionPtr createExpression() const;
    /// The node, simplified, resolved and checked for access.
    ExpressionPtr createPrepared(const VTypeList* acceptable = nullptr) const;
    ExpressionPtr createPrepared(const VType& expected) const;

    /// The assignment with this syntax as its target. Null unless it is an l-value.
    virtual SyntaxPtr createAssignment(Parser& /*parser*/, SyntaxPtr /*value*/) const { return nullptr; }
    virtual bool isValue() const { return true; }
    virtual bool isLValue() const { return false; }
    /// Whether it may be the initializer or the step of a `for` loop.
    virtual bool isSimpleStatement() const { return true; }
    virtual bool needsSemicolon() const { return true; }

    template <class Node>
    const Node* as() const
    {
        return dynamic_cast<const Node*>(this);
    }

private:
    virtual ExpressionPtr create() const = 0;
};

/// A statement without a value, such as a declaration.
struct VSyntaxSimpleStatement : VSyntaxExpression {
    bool isValue() const override { return false; }
};

/// A statement that can't be a clause of a `for` loop.
struct VSyntaxStatement : VSyntaxSimpleStatement {
    bool isSimpleStatement() const override { return false; }
};

/// A statement that ends with a brace or with another statement.
struct VSyntaxCompoundStatement : VSyntaxStatement {
    bool needsSemicolon() const override { return false; }
};

struct VSyntaxExpressionList : std::vector<SyntaxPtr> {
    /// The arguments of a call, from after the "(" to the ")".
    static std::optional<VSyntaxExpressionList> parse(Parser& parser);

    /// Reports the message at an element that can't be built.
    std::optional<Expressions> createExpressions(
        std::u16string_view message = u"ERROR ENCOUNTERED WHILE CREATING EXPRESSION FOR EXPRESSION LIST") const;
};

} // namespace velt
