// The operators' vocabulary, and the grouping of binary operators by their precedence.

#include "backend/Operators.h"
#include "backend/Values.h"
#include "frontend/syntax/Grammar.h"
#include "frontend/syntax/Literals.h"

namespace velt {
namespace {

struct Operator {
    std::u16string_view text;
    /// Higher binds tighter.
    u32 precedence;
};

// Also the lowest bound for `applyOperators`: the comparison there is strict, so an operator with
// this value is never taken as a binary one.
constexpr u32 notBinary = 0;
// Below all other binary operators, so the right operand of one of those never takes in an
// assignment.
constexpr u32 assignment = 1;

// An operator stands before those that it begins with, so the first that matches is the longest.
// clang-format off
constexpr Operator operators[] = {
    {u"<<=", assignment}, {u">>=", assignment}, {u"*=", assignment}, {u"/=", assignment}, {u"%=", assignment},
    {u"+=", assignment}, {u"-=", assignment}, {u"|=", assignment}, {u"^=", assignment}, {u"&=", assignment},
    {u"++", notBinary}, {u"--", notBinary},
    {u"*", 12}, {u"/", 12}, {u"%", 12},
    {u"+", 11}, {u"-", 11},
    {u"<<", 10}, {u">>", 10},
    {u"<=", 9}, {u">=", 9}, {u"<", 9}, {u">", 9},
    {u"==", 8}, {u"!=", 8},
    {u"&&", 4}, {u"||", 3},
    {u"&", 7}, {u"^", 6}, {u"|", 5},
    {u"=", assignment}, {u"!", notBinary}, {u"~", notBinary},
};
// clang-format on

// Blanks between the characters of an operator don't count.
Operator operatorAt(const Parser& parser)
{
    // Three tokens are enough, as no operator is longer and each of its characters is a token. For
    // ">", ">", "=" the entry ">>=" matches before ">>" and ">=" are reached.
    const char16_t ahead[] = {parser.peek().punctuator, parser.peek(1).punctuator, parser.peek(2).punctuator};
    const std::u16string_view text(ahead, std::size(ahead));
    for (const Operator& candidate : operators) {
        if (candidate.text.front() == text.front() && text.starts_with(candidate.text))
            return candidate;
    }
    // The empty text matches no operator, and `notBinary` ends the loop in `applyOperators`.
    return {u"", notBinary};
}

struct VSyntaxOperatorBinaryCall final : VSyntaxExpression {
    ExpressionPtr create() const override
    {
        ExpressionPtr leftNode = left->createExpression();
        if (!leftNode)
            return left->fail(u"ERROR ENCOUNTERED WHILE CREATING LEFT OPERAND EXPRESSION");
        ExpressionPtr rightNode = right->createExpression();
        if (!rightNode)
            return right->fail(u"ERROR ENCOUNTERED WHILE CREATING RIGHT OPERAND EXPRESSION");
        return VOperatorBinaryCall::create(start, operatorText, std::move(leftNode), std::move(rightNode));
    }

    std::u16string_view operatorText;
    SyntaxPtr left = nullptr;
    SyntaxPtr right = nullptr;
};

// Keeps the left operand alone, since the right one is known to be `null`; `Test` is the backend
// node to make.
template <class Test>
struct VSyntaxNullTest final : VSyntaxExpression {
    static SyntaxPtr of(Parser& parser, SyntaxPtr left)
    {
        auto& test = parser.make<VSyntaxNullTest>(left->start);
        test.left = left;
        return &test;
    }

    ExpressionPtr create() const override
    {
        ExpressionPtr operand = left->createExpression();
        if (!operand)
            return left->fail(u"ERROR ENCOUNTERED WHILE CREATING LEFT OPERAND EXPRESSION");
        return std::make_unique<Test>(start, std::move(operand));
    }

    SyntaxPtr left = nullptr;
};

using VSyntaxNullEquals = VSyntaxNullTest<VNullEquals>;
using VSyntaxNullNotEquals = VSyntaxNullTest<VNullNotEquals>;

// Declared ahead because it and `parseBinaryOperation` call each other.
SyntaxPtr applyOperators(Parser& parser, SyntaxPtr left, u32 abovePrecedence);

SyntaxPtr parseBinaryOperation(Parser& parser, SyntaxPtr left, Operator binary)
{
    SyntaxPtr right = parseUnary(parser, true);
    if (!right)
        return nullptr;
    // The right operand first takes in what binds tighter. In `a + b * c`, 12 is above 11, so the
    // right side becomes `b * c`. In `a - b - c`, 11 isn't above 11, so the right side stays `b`
    // and the caller's loop makes `(a - b) - c`.
    right = applyOperators(parser, right, binary.precedence);
    // Looks at the right side alone: `x == null` becomes a null test, while `null == x` goes on as
    // an ordinary binary call.
    if (binary.text == u"==" && right->as<VSyntaxNull>())
        return VSyntaxNullEquals::of(parser, left);
    if (binary.text == u"!=" && right->as<VSyntaxNull>())
        return VSyntaxNullNotEquals::of(parser, left);

    auto& call = parser.make<VSyntaxOperatorBinaryCall>(left->start);
    call.operatorText = binary.text;
    call.left = left;
    call.right = right;
    return &call;
}

/// An operator that can't be applied stays unread, and the construct around the expression stumbles over it.
SyntaxPtr applyOperators(Parser& parser, SyntaxPtr left, u32 abovePrecedence)
{
    for (Operator next = operatorAt(parser); next.precedence > abovePrecedence; next = operatorAt(parser)) {
        const std::size_t before = parser.index();
        skipOperator(parser, next.text);
        const SyntaxPtr operation = next.precedence == assignment ? parseAssignment(parser, left, next.text)
                                                                  : parseBinaryOperation(parser, left, next);
        if (!operation) {
            // Goes back to before the operator, so that `left` stays the result and the parser
            // stands right behind it.
            parser.seek(before);
            break;
        }
        left = operation;
    }
    return left;
}

SyntaxPtr parseOperations(Parser& parser, bool needsValue)
{
    ErrorReports& reports = ErrorReports::current();
    // Taken before the first operand, so that reports from attempts inside this expression can be
    // withdrawn once it is parsed. If the first operand fails, the function returns earlier and
    // the reports stay.
    const ErrorReports::Mark mark = reports.mark();
    const SyntaxPtr first = parseUnary(parser, needsValue);
    if (!first)
        return nullptr;
    // With the lowest bound, every binary operator and every assignment may follow the first
    // operand.
    const SyntaxPtr expression = applyOperators(parser, first, notBinary);
    reports.withdrawSince(mark, parser.peek().position.charIndex);
    return expression;
}

} // namespace

SyntaxPtr parseExpression(Parser& parser)
{
    return parseOperations(parser, true);
}

SyntaxPtr parseClause(Parser& parser)
{
    return parseOperations(parser, false);
}

std::u16string_view scanOperator(const Parser& parser)
{
    return operatorAt(parser).text;
}

void skipOperator(Parser& parser, std::u16string_view operatorText)
{
    // Characters can be counted as tokens here, because each punctuator is a token of its own:
    // "<<=" moves the parser by three, and an empty text leaves it in place.
    parser.seek(parser.index() + operatorText.size());
}

} // namespace velt
