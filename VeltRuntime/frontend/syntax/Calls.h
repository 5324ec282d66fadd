// The four forms of call. Each tries its possible meanings in a fixed order, and builds its arguments only once.
#pragma once

#include "frontend/syntax/Parser.h"

namespace velt {

struct VSyntaxCall : VSyntaxExpression {
    /// From the "(" to the ")". Gives this node, or null.
    SyntaxPtr parseArguments(Parser& parser);

    VSyntaxExpressionList arguments;
};

/// `name(arguments)`: a method of the own object, a static method, or a variable that holds a method reference.
struct VSyntaxCallMethod final : VSyntaxCall {
    ExpressionPtr create() const override;

    std::u16string_view name;
    bool isParentConstructorCall = false;

private:
    // These take the arguments only when they succeed.
    ExpressionPtr callOnSelf(Expressions& nodes) const;
    ExpressionPtr callStatic(Expressions& nodes) const;
    ExpressionPtr callVariable(Expressions& nodes) const;
};

/// `target(arguments)`
struct VSyntaxMethodRefCall final : VSyntaxCall {
    static SyntaxPtr parse(Parser& parser, SyntaxPtr target);

    ExpressionPtr create() const override;

    SyntaxPtr target = nullptr;
};

/// `left.name(arguments)`: a static method of a class, or a method of an object.
struct VSyntaxOperatorDotCall final : VSyntaxCall {
    /// After the dot.
    static SyntaxPtr parse(Parser& parser, SyntaxPtr left);

    ExpressionPtr create() const override;

    SyntaxPtr left = nullptr;
    std::u16string_view name;

private:
    ExpressionPtr callOnClass(const VClass& owner) const;
    template <class ArgumentSource>
    ExpressionPtr callOnObject(ArgumentSource createArguments) const;
};

/// `left.(reference)(arguments)`
struct VSyntaxOperatorDotCallRefInst final : VSyntaxCall {
    /// After the dot.
    static SyntaxPtr parse(Parser& parser, SyntaxPtr left);

    ExpressionPtr create() const override;

    SyntaxPtr left = nullptr;
    SyntaxPtr reference = nullptr;
};

} // namespace velt
