/*
 * Turns one literal token into a syntax node that holds its decoded value, and that node into the
 * backend's literal expression. `parse` picks the node by the kind of token, and `makeLiteral`
 * fills it in. `negated` builds a second node for a number with a minus sign and leaves the first
 * as it was.
 */
#include "frontend/syntax/Literals.h"

namespace velt {
namespace {

struct VSyntaxLiteralExpBoolean final : VSyntaxLiteralExp {
    ExpressionPtr create() const override { return std::make_unique<VLiteralExpBoolean>(start, value); }

    bool value = false;
};

struct VSyntaxLiteralExpCharacter final : VSyntaxLiteralExp {
    ExpressionPtr create() const override { return std::make_unique<VLiteralExpCharacter>(start, value); }

    char16_t value = 0;
};

// The type of `value` follows from `Literal`, so the caller names the node type and may pass a
// braced list, as the negation of a float does.
template <class Literal>
SyntaxPtr makeLiteral(Parser& parser, SourcePosition start, decltype(Literal::value) value)
{
    auto& literal = parser.make<Literal>(start);
    literal.value = std::move(value);
    return &literal;
}

} // namespace

SyntaxPtr VSyntaxLiteralExp::parse(Parser& parser)
{
    const VElement& token = parser.take();
    switch (token.kind) {
    case VElementKind::LiteralBoolean:
        return makeLiteral<VSyntaxLiteralExpBoolean>(parser, token.position, token.text == u"true");
    case VElementKind::LiteralCharacter:
        // The character is the first unit of the decoded text, which must therefore not be empty.
        return makeLiteral<VSyntaxLiteralExpCharacter>(parser, token.position, quotedValueOf(token).front());
    case VElementKind::LiteralFloat:
        return makeLiteral<VSyntaxLiteralExpFloat>(parser, token.position, floatValueOf(token));
    case VElementKind::LiteralInteger:
        return makeLiteral<VSyntaxLiteralExpInteger>(parser, token.position, integerValueOf(token));
    // Whatever kind is left is read as a string, so the caller has to make sure that a literal
    // comes next.
    default:
        return makeLiteral<VSyntaxLiteralExpString>(parser, token.position, quotedValueOf(token));
    }
}

SyntaxPtr VSyntaxLiteralExpInteger::negated(Parser& parser) const
{
    // The limit is 2^63, one more than the largest positive signed value: -9223372036854775808
    // passes and -9223372036854775809 is refused. A literal with an unsigned suffix is refused
    // whatever its size.
    if (value.unsignedSuffix || value.magnitude > u64{1} << 63)
        return Parser::fail(u"INVALID NEGATIVE INTEGER LITERAL", start);
    IntegerConstant opposite = value;
    // The sign is flipped, not set, so negating twice gives the first sign back.
    opposite.negative = !value.negative;
    return makeLiteral<VSyntaxLiteralExpInteger>(parser, start, opposite);
}

ExpressionPtr VSyntaxLiteralExpInteger::create() const
{
    return std::make_unique<VLiteralExpInteger>(start, value);
}

SyntaxPtr VSyntaxLiteralExpFloat::negated(Parser& parser) const
{
    // Needs no range test, since a float of either sign has its opposite.
    return makeLiteral<VSyntaxLiteralExpFloat>(parser, start, {-value.value, value.floatAllowed});
}

ExpressionPtr VSyntaxLiteralExpFloat::create() const
{
    return std::make_unique<VLiteralExpFloat>(start, value.value, value.floatAllowed);
}

ExpressionPtr VSyntaxLiteralExpString::create() const
{
    return std::make_unique<VLiteralExpString>(start, value);
}

ExpressionPtr VSyntaxNull::create() const
{
    return std::make_unique<VNull>(start);
}

} // namespace velt
