// The `if` statement, the three loops, and `break`, `continue` and `return`.

#include "backend/ControlFlow.h"
#include "backend/Statements.h"
#include "frontend/syntax/Grammar.h"

namespace velt {
namespace {

/// What a statement says when its condition in parentheses is wrong.
struct ConditionMessages {
    std::u16string_view missingOpening;
    std::u16string_view invalid;
    std::u16string_view missingClosing;
};

SyntaxPtr parseCondition(Parser& parser, const ConditionMessages& messages)
{
    if (!parser.accept(u'('))
        return parser.fail(messages.missingOpening);
    const SyntaxPtr condition = parseExpression(parser);
    if (!condition)
        return parser.fail(messages.invalid);
    return parser.accept(u')') ? condition : parser.fail(messages.missingClosing);
}

SyntaxPtr parseBody(Parser& parser, std::u16string_view invalid, std::u16string_view missingSemicolon)
{
    const SyntaxPtr body = parseClause(parser);
    if (!body)
        return parser.fail(invalid);
    return !body->needsSemicolon() || parser.accept(u';') ? body : parser.fail(missingSemicolon);
}

SyntaxPtr parseSimpleStatement(Parser& parser, std::u16string_view invalid)
{
    const SyntaxPtr statement = parseClause(parser);
    return statement && statement->isSimpleStatement() ? statement : parser.fail(invalid);
}

// These builders report the message at the syntax when they fail.

ExpressionPtr buildCondition(SyntaxPtr syntax, std::u16string_view message)
{
    ExpressionPtr node = createCondition(syntax->createExpression());
    return node ? std::move(node) : syntax->fail(message);
}

ExpressionPtr buildStatement(SyntaxPtr syntax, std::u16string_view message)
{
    ExpressionPtr node = syntax->createPrepared();
    return node ? std::move(node) : syntax->fail(message);
}

ExpressionPtr buildLoopBody(SyntaxPtr syntax, std::u16string_view message)
{
    const ScopedValue inLoop(compileState.loopDepth, compileState.loopDepth + 1);
    return buildStatement(syntax, message);
}

struct VSyntaxIf final : VSyntaxCompoundStatement {
    ExpressionPtr create() const override
    {
        ExpressionPtr test = buildCondition(condition, u"ERROR ENCOUNTERED WHILE CREATING CONDITION EXPRESSION");
        if (!test)
            return nullptr;
        ExpressionPtr first = buildStatement(ifTrue, u"ERROR ENCOUNTERED WHILE CREATING \"IF-TRUE\" EXPRESSION");
        if (!first)
            return nullptr;
        ExpressionPtr second;
        if (ifFalse && !(second = buildStatement(ifFalse, u"ERROR ENCOUNTERED WHILE CREATING \"IF-FALSE\" EXPRESSION")))
            return nullptr;
        return std::make_unique<VIf>(start, std::move(test), std::move(first), std::move(second));
    }

    SyntaxPtr condition = nullptr;
    SyntaxPtr ifTrue = nullptr;
    SyntaxPtr ifFalse = nullptr;
};

struct VSyntaxWhile final : VSyntaxCompoundStatement {
    ExpressionPtr create() const override
    {
        ExpressionPtr test = buildCondition(condition, u"ERROR ENCOUNTERED WHILE CREATING CONDITION EXPRESSION");
        ExpressionPtr pass =
            test ? buildLoopBody(body, u"ERROR ENCOUNTERED WHILE CREATING ITERATIVE EXPRESSION") : nullptr;
        return pass ? std::make_unique<VWhile>(start, std::move(test), std::move(pass)) : nullptr;
    }

    SyntaxPtr condition = nullptr;
    SyntaxPtr body = nullptr;
};

struct VSyntaxDoWhile final : VSyntaxStatement {
    ExpressionPtr create() const override
    {
        ExpressionPtr pass = buildLoopBody(body, u"NO ITERATIVE EXPRESSION FOR 'DO-WHILE' LOOP");
        if (!pass)
            return nullptr;
        ExpressionPtr test = buildCondition(condition, u"INVALID BOOLEAN CONDITION EXPRESSION FOR 'DO-WHILE' LOOP");
        return test ? std::make_unique<VDoWhile>(start, std::move(pass), std::move(test)) : nullptr;
    }

    SyntaxPtr body = nullptr;
    SyntaxPtr condition = nullptr;
};

struct VSyntaxFor final : VSyntaxCompoundStatement {
    // The parser and the builder refuse a part with the same words.
    static constexpr std::u16string_view invalidInitializer = u"INVALID INITIALIZER EXPRESSION WITHIN 'FOR' LOOP";
    static constexpr std::u16string_view invalidCondition = u"INVALID WHILE CONDITION EXPRESSION WITHIN 'FOR' LOOP";
    static constexpr std::u16string_view invalidIncrement = u"INVALID LOOP INCREMENT EXPRESSION WITHIN 'FOR' LOOP";
    static constexpr std::u16string_view invalidBody = u"INVALID EXPRESSION WITHIN 'FOR' LOOP";

    bool parseClauses(Parser& parser)
    {
        if (!parser.accept(u'('))
            return parser.fail(u"MISSING OPENING BRACKET PUNCTUATOR '(' WITHIN 'FOR' LOOP");
        if (!(initializer = parseSimpleStatement(parser, invalidInitializer)))
            return false;
        if (!parser.accept(u';'))
            return parser.fail(u"MISSING SEMICOLON AFTER INITIALIZER WITHIN 'FOR' LOOP");
        if (!(whileCondition = parseExpression(parser)))
            return parser.fail(invalidCondition);
        if (!parser.accept(u';'))
            return parser.fail(u"MISSING SEMICOLON AFTER WHILE CONDITION EXPRESSION WITHIN 'FOR' LOOP");
        if (!(incrementExp = parseSimpleStatement(parser, invalidIncrement)))
            return false;
        return parser.accept(u')') || parser.fail(u"MISSING CLOSING BRACKET ')' WITHIN 'FOR' LOOP");
    }

    ExpressionPtr create() const override
    {
        const LocalScope scope;
        ExpressionPtr first = buildStatement(initializer, invalidInitializer);
        ExpressionPtr test = first ? buildCondition(whileCondition, invalidCondition) : nullptr;
        ExpressionPtr step = test ? buildStatement(incrementExp, invalidIncrement) : nullptr;
        ExpressionPtr pass = step ? buildLoopBody(containedExp, invalidBody) : nullptr;
        if (!pass)
            return nullptr;
        return std::make_unique<VFor>(start, std::move(first), std::move(test), std::move(step), std::move(pass));
    }

    SyntaxPtr initializer = nullptr;
    SyntaxPtr whileCondition = nullptr;
    SyntaxPtr incrementExp = nullptr;
    SyntaxPtr containedExp = nullptr;
};

struct VSyntaxBreak final : VSyntaxSimpleStatement {
    ExpressionPtr create() const override
    {
        if (compileState.loopDepth == 0 && compileState.switchDepth == 0)
            return fail(u"'break' KEYWORD CAN ONLY BE USED WITHIN A LOOP OR A SWITCH STATEMENT");
        return std::make_unique<VBreak>(start);
    }
};

struct VSyntaxContinue final : VSyntaxSimpleStatement {
    ExpressionPtr create() const override
    {
        if (compileState.loopDepth == 0)
            return fail(u"\"continue\" KEYWORD USED OUTSIDE LOOP");
        return std::make_unique<VContinue>(start);
    }
};

struct VSyntaxReturn final : VSyntaxStatement {
    ExpressionPtr create() const override
    {
        const VType& resultType = compileState.currentCompileMethod->type();
        if (resultType.isVoid()) // A value that is written all the same is not looked at.
            return std::make_unique<VReturn>(start, nullptr);
        if (!value)
            return fail(u"MISSING RETURN EXPRESION FOR RETURN STATEMENT");
        ExpressionPtr node = value->createPrepared(resultType);
        if (!node)
            return value->fail(u"INVALID EXPRESSION FOR 'RETURN' STATEMENT");
        return std::make_unique<VReturn>(start, std::move(node));
    }

    SyntaxPtr value = nullptr;
};

} // namespace

SyntaxPtr parseIf(Parser& parser, bool needsValue)
{
    auto& branch = parser.begin<VSyntaxIf>();
    if (needsValue)
        return parser.fail(u"'IF' STATEMENT DOES NOT HAVE A TYPE");
    branch.condition = parseCondition(parser, {u"MISSING OPENING BRACKET '(' FOR 'IF' STATEMENT ENCOUNTERED",
                                               u"INVALID CONDITION EXPRESSION FOR 'IF' STATEMENT ENCOUNTERED",
                                               u"MISSING CLOSING BRACKET ')' FOR 'IF' STATEMENT ENCOUNTERED"});
    if (!branch.condition)
        return nullptr;
    branch.ifTrue = parseBody(parser, u"INVALID 'TRUE' EXPRESSION FOR 'IF' STATEMENT ENCOUNTERED",
                              u"MISSING SEMICOLON WITHIN 'IF' STATEMENT 'TRUE' EXPRESSION ENCOUNTERED");
    if (!branch.ifTrue)
        return nullptr;
    if (!parser.accept(VKeyword::Else))
        return &branch;
    branch.ifFalse = parseBody(parser, u"INVALID 'FALSE' EXPRESSION FOR 'IF' STATEMENT ENCOUNTERED",
                               u"MISSING SEMICOLON IN 'ELSE' STATEMENT ENCOUNTERED");
    return branch.ifFalse ? &branch : nullptr;
}

SyntaxPtr parseWhile(Parser& parser, bool needsValue)
{
    auto& loop = parser.begin<VSyntaxWhile>();
    if (needsValue)
        return parser.fail(u"'WHILE' LOOP STATEMENT DOES NOT HAVE A TYPE");
    loop.condition = parseCondition(parser, {u"MISSING '(' PUNCTUATOR FOR WHILE LOOP STATEMENT",
                                             u"INVALID CONDITION EXPRESSION FOR 'WHILE' STATEMENT ENCOUNTERED",
                                             u"MISSING ')' PUNCTUATOR FOR WHILE LOOP STATEMENT"});
    if (!loop.condition)
        return nullptr;
    loop.body =
        parseBody(parser, u"NO ITERATIVE EXPRESSION FOR \"WHILE\" LOOP", u"MISSING SEMICOLON FOR \"WHILE\" LOOP");
    return loop.body ? &loop : nullptr;
}

SyntaxPtr parseDoWhile(Parser& parser, bool needsValue)
{
    auto& loop = parser.begin<VSyntaxDoWhile>();
    if (needsValue)
        return parser.fail(u"'DO-WHILE' LOOP STATEMENT DOES NOT HAVE A TYPE");
    loop.body = parseBody(parser, u"INVALID ITERATIVE EXPRESSION ENCOUNTERED FOR 'DO-WHILE' LOOP",
                          u"MISSING SEMICOLON ENCOUNTERED FOR 'DO-WHILE' ITERATIVE STATEMENT");
    if (!loop.body)
        return nullptr;
    if (!parser.accept(VKeyword::While))
        return parser.fail(u"MISSING 'WHILE' KEYWORD ENCOUNTERED FOR 'DO-WHILE' LOOP");
    loop.condition = parseCondition(parser, {u"MISSING '(' PUNCTUATOR FOR 'DO-WHILE' LOOP",
                                             u"INVALID CONDITION EXPRESSION FOR 'DO-WHILE' LOOP",
                                             u"MISSING ')' PUNCTUATOR FOR 'DO-WHILE' LOOP"});
    return loop.condition ? &loop : nullptr;
}

SyntaxPtr parseFor(Parser& parser, bool needsValue)
{
    auto& loop = parser.begin<VSyntaxFor>();
    if (needsValue)
        return parser.fail(u"FOR LOOP STATEMENT DOES NOT HAVE A TYPE");
    if (!loop.parseClauses(parser))
        return nullptr;
    loop.containedExp = parseBody(parser, VSyntaxFor::invalidBody, u"MISSING SEMICOLON WITHIN 'FOR' LOOP");
    return loop.containedExp ? &loop : nullptr;
}

SyntaxPtr parseBreak(Parser& parser, bool needsValue)
{
    if (needsValue)
        return parser.fail(u"BREAK STATEMENT DOES NOT HAVE A TYPE");
    return &parser.begin<VSyntaxBreak>();
}

SyntaxPtr parseContinue(Parser& parser, bool needsValue)
{
    if (needsValue)
        return parser.fail(u"CONTINUE STATEMENT DOES NOT HAVE A TYPE");
    return &parser.begin<VSyntaxContinue>();
}

SyntaxPtr parseReturn(Parser& parser, bool needsValue)
{
    auto& exit = parser.begin<VSyntaxReturn>();
    if (needsValue)
        return parser.fail(u"'RETURN' STATEMENT DOES NOT HAVE A TYPE");
    if (!parser.peek().is(u';') && !(exit.value = parseExpression(parser)))
        return parser.fail(u"INVALID EXPRESSION ENCOUNTERED FOR 'RETURN' STATEMENT");
    return &exit;
}

} // namespace velt
