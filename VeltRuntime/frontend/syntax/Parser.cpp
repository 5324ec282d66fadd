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
    Operand& operand = operands_[index_];
    if (operand.end == 0) {
        operand.syntax = parse(*this);
        operand.end = index_;
    }
    index_ = operand.end;
    return operand.syntax;
}

} // namespace velt
