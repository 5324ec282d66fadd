// Splits a source text into tokens.
#pragma once

#include "frontend/SourceChars.h"
#include "frontend/lexer/VElement.h"

namespace velt {

/// The tokens without white space and comments, closed by an `End` token.
std::optional<VElementList> tokenize(const VSourceChars& text);

} // namespace velt
