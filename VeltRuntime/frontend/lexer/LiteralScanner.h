// Finds where a literal ends, and says what the text of a literal token stands for.
#pragma once

#include "backend/Literals.h"
#include "frontend/lexer/VElement.h"

namespace velt {

inline bool isDecimalDigit(char16_t character)
{
    return character >= u'0' && character <= u'9';
}

/// The string, character or number with which the text begins. A minus sign is never part of a literal.
std::optional<VElement> scanLiteral(std::u16string_view text);

struct FloatConstant {
    double value;
    /// The literal has the suffix "f", or only zeros after the point.
    bool floatAllowed;
};

/// For a string or a character: what stands between the quotes, with its escapes resolved.
std::u16string quotedValueOf(const VElement& literal);
FloatConstant floatValueOf(const VElement& literal);
IntegerConstant integerValueOf(const VElement& literal);

} // namespace velt
