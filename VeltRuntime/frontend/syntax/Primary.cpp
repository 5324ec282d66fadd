// The dispatch from a token to the form that it begins, the smallest of those forms, and the chain that may follow.

#include "backend/Values.h"
#include "frontend/syntax/Access.h"
#include "frontend/syntax/Calls.h"
#include "frontend/syntax/Grammar.h"
#include "frontend/syntax/Literals.h"
#include "frontend/syntax/Statements.h"
#include "model/VNamespace.h"

namespace velt {
namespace {

struct VSyntaxThis final : VSyntaxExpression {
    ExpressionPtr create() const override
    {
        // Parsing takes `this` anywhere, because the method being compiled, and so whether it is
        // static, is looked up only here.
        if (compileState.currentCompileMethod->isStatic())
            return fail(u"\"THIS\" KEYWORD PRESENT IN A STATIC METHOD");
        return std::make_unique<VThis>(start);
    }
};

struct VSyntaxParentheses final : VSyntaxExpression {
    // Gives null without a message of its own when the inner expression or the `)` is missing;
    // `parsePostfix` then reports at the opening bracket.
    static SyntaxPtr parse(Parser& parser)
    {
        auto& parentheses = parser.begin<VSyntaxParentheses>();
        parentheses.inner = parseExpression(parser);
        if (!parentheses.inner || !parser.accept(u')'))
            return nullptr;
        // A bracketed null stays the bare null node, so code that asks for `VSyntaxNull` still
        // finds it. In `((null))` the inner pair gives the null node, and the outer pair then sees
        // that same node and hands it on.
        return parentheses.inner->as<VSyntaxNull>() ? parentheses.inner : &parentheses;
    }

    ExpressionPtr create() const override
    {
        ExpressionPtr node = inner->createExpression();
        return node ? VParentheses::create(start, std::move(node))
                    : inner->fail(u"ERROR ENCOUNTERED WHILE CREATING ENCLOSED EXPRESSION");
    }

    SyntaxPtr inner = nullptr;
};

/// The type is known when compiling, so an enclosed expression is never evaluated.
struct VSyntaxTypeOf final : VSyntaxExpression {
    static SyntaxPtr parse(Parser& parser)
    {
        auto& typeOf = parser.begin<VSyntaxTypeOf>();
        if (!parser.accept(u'('))
            return parser.fail(u"MISSING OPENING BRACKET '(' FOR 'TYPEOF' EXPRESSION ENCOUNTERED");
        // These keywords name a type but begin no value, so they are taken as text here. A class
        // name is an identifier and goes through `parseExpression`; `create` decides later whether
        // it named a class.
        if (parser.peek().is(VKeyword::Primitive) || parser.peek().is(VKeyword::Void))
            typeOf.typeName = parser.take().text;
        else if (typeOf.expression = parseExpression(parser); !typeOf.expression)
            return parser.fail(u"INVALID ENCLOSED TYPE NAME OR EXPRESSION FOR 'TYPEOF' EXPRESSION ENCOUNTERED");
        if (!parser.accept(u')'))
            return parser.fail(u"MISSING CLOSING BRACKET ')' FOR 'TYPEOF' EXPRESSION ENCOUNTERED");
        return &typeOf;
    }

    ExpressionPtr create() const override
    {
        // The reading as a type name comes first. Only when the expression names no class is it
        // built as a value.
        if (const VBaseClass* named = expression ? typeNamedBy(*expression) : findClassBySimpleName(typeName).found)
            return std::make_unique<VTypeOf>(start, named->classId());
        if (!expression)
            return fail(u"INVALID ENCLOSED TYPE NAME FOR 'TYPEOF' EXPRESSION ENCOUNTERED");
        // Built just to learn its type: the node is dropped on return, and `VTypeOf` receives
        // nothing but the class id.
        const ExpressionPtr node = expression->createPrepared();
        if (!node)
            return expression->fail(u"INVALID ENCLOSED EXPRESSION FOR 'TYPEOF' EXPRESSION ENCOUNTERED");
        return std::make_unique<VTypeOf>(start, node->chosenType().classId());
    }

    /// Null when a keyword names the type.
    SyntaxPtr expression = nullptr;
    std::u16string_view typeName;
};

// `needsValue` is true where the syntax must have a value. It is passed on to the statement forms,
// which refuse in their own words, while `new`, `null`, `this` and `typeof` are read the same way
// in both cases.
SyntaxPtr parseAfterKeyword(Parser& parser, bool needsValue)
{
    switch (parser.peek().keyword) {
    case VKeyword::Break:
        return parseBreak(parser, needsValue);
    case VKeyword::Case:
        return parser.fail(u"'CASE' STATEMENT ENCOUNTERED OUTSIDE OF 'SWITCH' STATEMENT");
    case VKeyword::Continue:
        return parseContinue(parser, needsValue);
    case VKeyword::Default:
        return parser.fail(u"'DEFAULT' STATEMENT ENCOUNTERED OUTSIDE OF 'SWITCH' STATEMENT");
    case VKeyword::Do:
        return parseDoWhile(parser, needsValue);
    case VKeyword::For:
        return parseFor(parser, needsValue);
    case VKeyword::If:
        return parseIf(parser, needsValue);
    case VKeyword::New:
        return parseNew(parser);
    case VKeyword::Null:
        return &parser.begin<VSyntaxNull>();
    case VKeyword::Primitive:
    case VKeyword::Void:
        // A type keyword can only begin a declaration, so where a value is needed this is null
        // without a message. An absent and a failed declaration both come out as null here as
        // well.
        return needsValue ? nullptr : VSyntaxDeclaration::parse(parser).syntax;
    case VKeyword::Return:
        return parseReturn(parser, needsValue);
    case VKeyword::Switch:
        return parseSwitch(parser, needsValue);
    case VKeyword::This:
        return &parser.begin<VSyntaxThis>();
    case VKeyword::Throw:
        return parseThrow(parser, needsValue);
    case VKeyword::Try:
        return parseTry(parser, needsValue);
    case VKeyword::TypeOf:
        return VSyntaxTypeOf::parse(parser);
    case VKeyword::While:
        return parseWhile(parser, needsValue);
    default:
        return parser.fail(u"UNIDENTIFIED KEYWORD ENCOUNTERED");
    }
}

/// A call or a bare name, as the token after the identifier says.
SyntaxPtr parseContinuation(Parser& parser)
{
    const VElement& name = parser.take();
    if (parser.peek().is(u'(')) {
        auto& call = parser.make<VSyntaxCallMethod>(name.position);
        call.name = name.text;
        return call.parseArguments(parser);
    }
    // A name must be followed by a punctuator or the end of the tokens. In `a 5` the literal after
    // `a` is neither, so the name is refused instead of being left as an entity with a stray token
    // behind it.
    if (!parser.peek().is(VElementKind::Punctuator) && !parser.peek().is(VElementKind::End))
        return Parser::failForKindOfToken();
    auto& entity = parser.make<VSyntaxAccessEntity>(name.position);
    entity.name = name.text;
    return &entity;
}

SyntaxPtr parseAfterIdentifier(Parser& parser, bool needsValue)
{
    const SourcePosition start = parser.peek().position;
    // A declaration is tried only where a statement may stand. For `A b` it succeeds; for `a.b` it
    // is absent and has moved the parser back to `a`, where `parseContinuation` needs it. The
    // default `Attempt` counts as absent too, so a needed value goes straight on to that reading.
    const Attempt<VSyntaxDeclaration> declaration =
        needsValue ? Attempt<VSyntaxDeclaration>() : VSyntaxDeclaration::parse(parser);
    // A declaration that failed isn't absent: its null syntax is used as it is, and the tokens
    // aren't read a second time as a call or a name.
    const SyntaxPtr syntax = declaration.isAbsent() ? parseContinuation(parser) : declaration.syntax;
    return syntax ? syntax : Parser::fail(u"ERROR ENCOUNTERED WHILE PARSING SOURCE EXPRESSION SYNTAX", start);
}

SyntaxPtr parsePrimary(Parser& parser, bool needsValue)
{
    const VElement& token = parser.peek();
    if (token.is(u'('))
        return VSyntaxParentheses::parse(parser);
    // The same brace opens an array initializer where a value is needed and a block where a
    // statement may stand.
    if (token.is(u'{'))
        return needsValue ? parseArrayInitializer(parser) : VSyntaxBlock::parse(parser);
    // Must come after the tests for `(` and `{`, which are punctuators themselves. What is left
    // begins no form, and `parsePostfix` reports the null.
    if (token.is(VElementKind::Punctuator) || token.is(VElementKind::End))
        return nullptr;
    if (token.is(VElementKind::Keyword))
        return parseAfterKeyword(parser, needsValue);
    return token.isIdentifier() ? parseAfterIdentifier(parser, needsValue) : VSyntaxLiteralExp::parse(parser);
}

// Expects the dot to be taken already. `left` becomes the left operand of whichever form fits.
SyntaxPtr parseAfterDot(Parser& parser, SyntaxPtr left)
{
    if (!left->isValue())
        return Parser::fail(u"ILLEGAL TO USE A DOT OPERATOR ON A TYPELESS LEFT OPERAND", left->start);
    if (left->as<VSyntaxLiteralExp>())
        return Parser::fail(u"ILLEGAL TO USE A DOT OPERATOR DIRECTLY ON A LITERAL EXPRESSION", left->start);

    // The place just after the dot. A call that doesn't fit may leave the parser anywhere, so each
    // further reading has to start from here again.
    const std::size_t start = parser.index();
    for (const auto parseCall : {VSyntaxOperatorDotCall::parse, VSyntaxOperatorDotCallRefInst::parse}) {
        if (const SyntaxPtr call = parseCall(parser, left))
            return call;
        parser.seek(start);
    }
    // Tried last, because a member needs no more than a name: tried first, it would also accept
    // the start of `a.b(1)` and leave the brackets behind. The node starts where its left operand
    // does, so errors in `a.b.c` point at `a`.
    auto& member = parser.make<VSyntaxOperatorDotMember>(left->start);
    member.left = left;
    return parser.acceptIdentifier(member.memberName) ? &member : nullptr;
}

SyntaxPtr parseMembersAndSubscripts(Parser& parser, SyntaxPtr syntax)
{
    // Each finished node becomes the left operand of the next, so `a.b[0].c` is the member `c` of
    // a subscript of the member `b` of `a`. The loop ends when neither a dot nor a subscript
    // follows.
    while (true) {
        if (parser.accept(u'.')) {
            syntax = parseAfterDot(parser, syntax);
            if (!syntax)
                return parser.fail(u"INVALID DOT OPERATOR EXPRESSION");
        } else if (const SyntaxPtr subscript = VSyntaxOperatorSubscript::parse(parser, syntax)) {
            syntax = subscript;
        } else {
            return syntax;
        }
    }
}

/// No member or subscript can follow these calls.
SyntaxPtr parseReferenceCalls(Parser& parser, SyntaxPtr syntax)
{
    // Handles calls on the result of a call, as in `a.b(1)(2)`, one pair of brackets for each
    // turn. Syntax without a value can't be called, so a `(` after it is left alone.
    while (syntax->isValue() && parser.peek().is(u'(')) {
        const std::size_t start = parser.index();
        const SyntaxPtr call = VSyntaxMethodRefCall::parse(parser, syntax);
        if (!call) {
            // The bracket isn't part of this expression after all, so the parser returns to it and
            // the syntax so far stands.
            parser.seek(start);
            break;
        }
        syntax = call;
    }
    return syntax;
}

} // namespace

SyntaxPtr parsePostfix(Parser& parser, bool needsValue)
{
    // Kept before parsing, since a primary that fails may leave the parser well past its first
    // token.
    const SourcePosition start = parser.peek().position;
    SyntaxPtr syntax = parsePrimary(parser, needsValue);
    if (!syntax)
        return Parser::fail(u"UNABLE TO CREATE EXPRESSION SYNTAX FROM SOURCE ELEMENTS", start);
    syntax = parseMembersAndSubscripts(parser, syntax);
    return syntax ? parseReferenceCalls(parser, syntax) : nullptr;
}

} // namespace velt
