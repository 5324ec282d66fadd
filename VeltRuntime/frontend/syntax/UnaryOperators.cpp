// Prefix and postfix operators, and casts.

#include "backend/Operators.h"
#include "backend/Values.h"
#include "frontend/syntax/Grammar.h"
#include "frontend/syntax/Literals.h"
#include "model/VNamespace.h"

namespace velt {
namespace {

// Operation is the semantic node to build, so prefix and postfix forms share this syntax and
// differ only in that type.
template <class Operation>
struct VSyntaxOperatorUnary final : VSyntaxExpression {
    static SyntaxPtr of(Parser& parser, SourcePosition start, std::u16string_view operatorText, SyntaxPtr operand)
    {
        auto& operation = parser.make<VSyntaxOperatorUnary>(start);
        operation.operatorText = operatorText;
        operation.operand = operand;
        return &operation;
    }

    ExpressionPtr create() const override
    {
        ExpressionPtr node = operand->createExpression();
        // The operand has reported its own cause by now; this adds a second message at the
        // operand's position and yields null.
        if (!node)
            return operand->fail(u"ERROR ENCOUNTERED WHILE TRYING TO CREATE UNARY OPERAND EXPRESSION");
        return VOperatorUnary::create<Operation>(start, operatorText, std::move(node));
    }

    std::u16string_view operatorText;
    SyntaxPtr operand = nullptr;
};

using VSyntaxOperatorUnaryPrefix = VSyntaxOperatorUnary<VOperatorUnaryPrefix>;
using VSyntaxOperatorUnaryPostfix = VSyntaxOperatorUnary<VOperatorUnaryPostfix>;

// Holds what both casts share. `createOperand` is left to the derived classes, so that each can
// settle its target class first.
struct VSyntaxCast : VSyntaxExpression {
    ExpressionPtr createOperand() const
    {
        ExpressionPtr node = operand->createExpression();
        return node ? std::move(node) : operand->fail(u"ERROR ENCOUNTERED WHILE CREATING EXPRESSION TO CAST");
    }

    std::u16string_view className;
    SyntaxPtr operand = nullptr;
};

struct VSyntaxCastPrimitiveExp final : VSyntaxCast {
    ExpressionPtr create() const override
    {
        // The parser fills `className` from a primitive keyword here, so the lookup goes straight
        // to `Velt.Lang` and its result is dereferenced without a test.
        const VBaseClass& primitive = *veltLangNamespace()->findClass(className);
        ExpressionPtr node = createOperand();
        return node ? VCastPrimitiveExp::create(start, primitive, std::move(node)) : nullptr;
    }
};

struct VSyntaxCastObjectExp final : VSyntaxCast {
    ExpressionPtr create() const override
    {
        // The target is resolved before the operand, so a bad class name is reported without
        // building the operand at all.
        const ClassLookup target = findClassBySimpleName(className);
        if (target.isAmbiguous)
            return fail(u"TARGET CLASS IS AMBIGUOUS");
        // An interface has no `asClass()`, so a cast to one gets the same message as an unknown
        // name.
        if (!target.found || !target.found->asClass())
            return fail(u"TARGET CLASS NOT FOUND");
        ExpressionPtr node = createOperand();
        return node ? std::make_unique<VCastObjectExp>(start, target.found->classId(), std::move(node)) : nullptr;
    }
};

bool isStepOperator(std::u16string_view text)
{
    return text == u"++" || text == u"--";
}

// Null means "not a prefix form" and carries no message from here; the parser may have moved by
// then, and `parseAnyUnaryForm` takes it back.
SyntaxPtr parsePrefix(Parser& parser)
{
    const std::u16string_view text = scanOperator(parser);
    if (!isUnaryOperator(text))
        return nullptr;
    const SourcePosition start = parser.peek(text.size() - 1).position;
    skipOperator(parser, text);
    // The recursion makes prefix operators group from the right: in `!-a` the minus is applied
    // first.
    const SyntaxPtr operand = parseUnary(parser, true);
    // `++` and `--` need something to store into, so `++5` is refused here.
    if (!operand || (isStepOperator(text) && !operand->isLValue()))
        return nullptr;
    // A minus before a literal is folded into the literal, so `-5` makes no operator node. Other
    // operators before a literal still do.
    if (const auto* integer = operand->as<VSyntaxLiteralExpInteger>(); integer && text == u"-")
        return integer->negated(parser);
    if (const auto* floating = operand->as<VSyntaxLiteralExpFloat>(); floating && text == u"-")
        return floating->negated(parser);
    return VSyntaxOperatorUnaryPrefix::of(parser, start, text, operand);
}

bool mayBeginOperand(const Parser& parser)
{
    const VElement& token = parser.peek();
    return !token.is(VElementKind::Punctuator) || token.is(u'(') || token.is(u'{') ||
           isUnaryOperator(scanOperator(parser));
}

/// A name in parentheses is a cast whenever an operand follows, so `(a) - b` is one and `(a) * b` is not.
SyntaxPtr parseCast(Parser& parser)
{
    const VElement& open = parser.peek();
    const VElement& name = parser.peek(1);
    // Exactly three tokens are matched, so `(a.b) c` and `(a[]) c` are not read as casts.
    if (!open.is(u'(') || !(name.isIdentifier() || name.is(VKeyword::Primitive)) || !parser.peek(2).is(u')'))
        return nullptr;
    parser.seek(parser.index() + 3);
    // Only a class name is ambiguous with a parenthesized variable. A primitive keyword skips the
    // test.
    if (name.isIdentifier() && !mayBeginOperand(parser))
        return nullptr;

    VSyntaxCast* cast = nullptr;
    if (name.isIdentifier())
        cast = &parser.make<VSyntaxCastObjectExp>(open.position);
    else
        cast = &parser.make<VSyntaxCastPrimitiveExp>(open.position);
    cast->className = name.text;
    // The operand is one unary form, so `(int) a + b` casts `a` alone.
    cast->operand = parseUnary(parser, true);
    return cast->operand ? cast : nullptr;
}

SyntaxPtr parsePostfixOperator(Parser& parser, SyntaxPtr operand)
{
    const std::u16string_view text = scanOperator(parser);
    // Without a step operator the operand passes through unchanged, which is the usual way out.
    if (!isStepOperator(text))
        return operand;
    skipOperator(parser, text);
    // Unlike the prefix form, this reports at once: the operand is already parsed, and no other
    // reading is tried afterwards.
    if (!operand->isLValue()) {
        Parser::fail(u"UNARY POST-FIX OPERAND IS NOT AN L-VALUE", operand->start);
        return parser.fail(u"INVALID UNARY POST-FIX OPERATOR EXPRESSION");
    }
    return VSyntaxOperatorUnaryPostfix::of(parser, operand->start, text, operand);
}

// `needsValue` is a template argument so that each instance takes the parser alone and can be
// handed to `rememberOperand`.
template <bool needsValue>
SyntaxPtr parseAnyUnaryForm(Parser& parser)
{
    const std::size_t start = parser.index();
    for (const auto parse : {parsePrefix, parseCast}) {
        if (const SyntaxPtr syntax = parse(parser))
            return syntax;
        // Both attempts may stop midway. For `(a) * b`, `parseCast` has passed three tokens before
        // it declines, and `parsePostfix` must begin at the `(` again.
        parser.seek(start);
    }
    const SyntaxPtr operand = parsePostfix(parser, needsValue);
    return operand ? parsePostfixOperator(parser, operand) : nullptr;
}

} // namespace

SyntaxPtr parseUnary(Parser& parser, bool needsValue)
{
    // Prefix operators and casts come back through here for their operands, so a long chain such
    // as `----a` is counted level by level.
    checkNestingDepth(parser.peek().position);
    return needsValue ? parser.rememberOperand(parseAnyUnaryForm<true>) : parseAnyUnaryForm<false>(parser);
}

} // namespace velt
