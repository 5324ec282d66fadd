// The arithmetic that the compiler does itself: the four basic operations on two integer literals.
#pragma once

#include "backend/Literals.h"

namespace velt {

/// Works in 64 bits and wraps; the result has the left operand's suffixes. Nothing for what is left to run time: any
/// other operator, a division by zero, and a negative operand beside one that only an unsigned type holds.
std::optional<IntegerConstant> foldConstants(const IntegerConstant& left, std::u16string_view operatorText,
                                             const IntegerConstant& right);

} // namespace velt
