// Reads numbers as the C library's wide-string conversions do, but in the stated width and whatever the locale: leading
// white space and a sign are taken, the first other character ends the number, and no digits give 0.
#pragma once

#include "velt/Basics.h"

#include <string_view>

namespace velt {

template <class T>
struct ParsedNumber {
    T value;
    /// How many units of the text belong to the number; 0 when there was none.
    std::size_t length;
    bool isOutOfRange;
};

/// For i32, u32, i64 and u64. A number out of range gives the nearer end of a signed range, and the top of an
/// unsigned one.
template <class T>
ParsedNumber<T> parseInteger(std::u16string_view text, int base);

/// For float and double.
template <class T>
ParsedNumber<T> parseFloating(std::u16string_view text);

} // namespace velt
