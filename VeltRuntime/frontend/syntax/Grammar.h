// The parse functions of expressions and statements, which call one another by recursive descent. Each lies in the file
// of its syntax, beside the node that it makes and the building of that node's meaning.
//
// Statements are parsed as expressions are. `needsValue` is false only where a statement may begin.
#pragma once

#include "frontend/syntax/Parser.h"

namespace velt {

// Operators.cpp
/// An expression that must have a value.
SyntaxPtr parseExpression(Parser& parser);
/// An expression or a statement, without its semicolon.
SyntaxPtr parseClause(Parser& parser);
/// The longest operator at the parser's place, which it doesn't leave; empty when there is none.
std::u16string_view scanOperator(const Parser& parser);
/// Steps over what `scanOperator` gave.
void skipOperator(Parser& parser, std::u16string_view operatorText);

// UnaryOperators.cpp
/// An operand with its prefix operators, casts and postfix operator.
SyntaxPtr parseUnary(Parser& parser, bool needsValue);

// Primary.cpp
/// A primary form with its chain of members, subscripts and calls.
SyntaxPtr parsePostfix(Parser& parser, bool needsValue);

// Assignments.cpp
/// The right side of "=" or of a compound assignment, after the operator.
SyntaxPtr parseAssignment(Parser& parser, SyntaxPtr target, std::u16string_view operatorText);

// Creation.cpp
SyntaxPtr parseNew(Parser& parser);
SyntaxPtr parseArrayInitializer(Parser& parser);

// ControlFlow.cpp
SyntaxPtr parseIf(Parser& parser, bool needsValue);
SyntaxPtr parseWhile(Parser& parser, bool needsValue);
SyntaxPtr parseDoWhile(Parser& parser, bool needsValue);
SyntaxPtr parseFor(Parser& parser, bool needsValue);
SyntaxPtr parseBreak(Parser& parser, bool needsValue);
SyntaxPtr parseContinue(Parser& parser, bool needsValue);
SyntaxPtr parseReturn(Parser& parser, bool needsValue);

// Switch.cpp
SyntaxPtr parseSwitch(Parser& parser, bool needsValue);

// Try.cpp
SyntaxPtr parseTry(Parser& parser, bool needsValue);
SyntaxPtr parseThrow(Parser& parser, bool needsValue);

} // namespace velt
