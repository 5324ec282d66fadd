/*
 * Turns expression syntax into semantic nodes and parses call arguments. `createExpression` wraps
 * each node's own `create`, and `createPrepared` passes its result on to `prepare`. Lists stop at
 * the first element that fails, and then give no list at all.
 */
#include "frontend/syntax/VSyntaxElement.h"

#include "frontend/syntax/Grammar.h"

namespace velt {

ExpressionPtr VSyntaxExpression::createExpression() const
{
    checkNestingDepth(start);
    ErrorReports& reports = ErrorReports::current();
    const ErrorReports::Mark mark = reports.mark();
    ExpressionPtr node = create();
    // Success withdraws what failed attempts inside `create` reported, while a failure leaves
    // those messages standing.
    if (node)
        reports.withdrawSince(mark);
    return node;
}

ExpressionPtr VSyntaxExpression::createPrepared(const VTypeList* acceptable) const
{
    return prepare(createExpression(), acceptable);
}

ExpressionPtr VSyntaxExpression::createPrepared(const VType& expected) const
{
    return prepare(createExpression(), expected);
}

std::optional<VSyntaxExpressionList> VSyntaxExpressionList::parse(Parser& parser)
{
    VSyntaxExpressionList list;
    // Handles `()`; past this point an expression must follow each comma, so `(a,)` fails.
    if (parser.accept(u')'))
        return list;
    do {
        if (!list.emplace_back(parseExpression(parser)))
            return std::nullopt;
    } while (parser.accept(u','));
    if (!parser.accept(u')'))
        return parser.fail(u"MISSING CLOSING BRACKET FOR ARGUMENTS");
    return list;
}

std::optional<Expressions> VSyntaxExpressionList::createExpressions(std::u16string_view message) const
{
    Expressions nodes;
    for (const SyntaxPtr element : *this) {
        if (!nodes.emplace_back(element->createExpression()))
            return element->fail(message);
    }
    return nodes;
}

} // namespace velt
