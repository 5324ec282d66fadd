/*
 * Walks the token list, sends syntax errors to the current `ErrorReports`, and keeps parsed
 * operands by place, so that a reading tried after `seek` can reuse them.
 */
#include "frontend/syntax/Parser.h"

namespace velt {

const VElement& Parser::take()
{
    const VElement& token = peek();
    index_ += !token.is(VElementKind::End);
    return token;
}

bool Parser::acceptIdentifier(std::u16string_view& name)
{
    if (!peek().isIdentifier())
        return false;
    name = take().text;
    return true;
}

Failure Parser::fail(std::u16string_view message, SourcePosition at)
{
    ErrorReports::current().reportError(message, VErrorKind::Parser, at.charIndex, at.line);
    return {};
}

Failure Parser::failForKindOfToken()
{
    ErrorReports::current().reportWithoutPosition(
        u"ILLEGAL CALL TO BASE CLASS METHOD, DERIVED CLASS METHOD IS UNDEFINED", VErrorKind::Runtime);
    return {};
}

SyntaxPtr Parser::rememberOperand(SyntaxPtr (*parse)(Parser&))
{
    // With `firstOperand_` at 10 and the index at 14, the place is 4 and the list grows to 5.
    const std::size_t place = index_ - firstOperand_;
    operands_.resize(std::max(operands_.size(), place + 1));
    if (operands_[place].end == 0) {
        const SyntaxPtr syntax = parse(*this);
        // Indexed again because a nested call may have resized the list. A null result is kept
        // too.
        operands_[place] = {syntax, index_};
    }
    index_ = operands_[place].end;
    return operands_[place].syntax;
}

void Parser::forgetOperands()
{
    operands_.clear();
    firstOperand_ = index_;
}

} // namespace velt
