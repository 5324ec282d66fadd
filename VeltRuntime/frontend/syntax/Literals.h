// Literals, and `null`.
#pragma once

#include "frontend/lexer/LiteralScanner.h"
#include "frontend/syntax/Parser.h"

namespace velt {

struct VSyntaxLiteralExp : VSyntaxExpression {
    /// The next token is a literal.
    static SyntaxPtr parse(Parser& parser);
};

struct VSyntaxLiteralExpInteger final : VSyntaxLiteralExp {
    /// The literal with a minus sign before it. Reports when there is no such number.
    SyntaxPtr negated(Parser& parser) const;
    ExpressionPtr create() const override;

    IntegerConstant value;
};

struct VSyntaxLiteralExpFloat final : VSyntaxLiteralExp {
    SyntaxPtr negated(Parser& parser) const;
    ExpressionPtr create() const override;

    FloatConstant value{};
};

struct VSyntaxLiteralExpString final : VSyntaxLiteralExp {
    ExpressionPtr create() const override;

    std::u16string value;
};

struct VSyntaxNull final : VSyntaxExpression {
    ExpressionPtr create() const override;
};

} // namespace velt
