#include "model/NumberParsing.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace velt {
namespace {

/// The text up to its first unit outside ASCII, where any number ends.
std::string asciiPrefix(std::u16string_view text)
{
    return {text.begin(), std::ranges::find_if(text, [](char16_t unit) { return unit > 0x7F; })};
}

locale_t neutralLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

/// Applies one of the C library's conversions, which is given the text and a place for the end of the number.
template <class T, class Convert>
ParsedNumber<T> convertText(const std::string& text, Convert convert)
{
    char* end = nullptr;
    errno = 0;
    const T value = convert(text.c_str(), &end);
    return {value, static_cast<std::size_t>(end - text.c_str()), errno == ERANGE};
}

} // namespace

template <class T>
ParsedNumber<T> parseInteger(std::u16string_view text, int base)
{
    const std::string ascii = asciiPrefix(text);
    const auto wide = convertText<u64>(
        ascii, [base](const char* start, char** end) { return strtoull_l(start, end, base, neutralLocale()); });
    const bool isNegative = ascii.find('-') < wide.length;
    const u64 magnitude = isNegative ? 0 - wide.value : wide.value;

    // As in C, a minus sign before an unsigned number negates it in its own width.
    const bool reachesMinimum = isNegative && std::is_signed_v<T>;
    if (wide.isOutOfRange || magnitude > u64{std::numeric_limits<T>::max()} + reachesMinimum)
        return {reachesMinimum ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max(), wide.length, true};
    return {static_cast<T>(wide.value), wide.length, false};
}

template <class T>
ParsedNumber<T> parseFloating(std::u16string_view text)
{
    ParsedNumber<T> parsed = convertText<T>(asciiPrefix(text), [](const char* start, char** end) {
        if constexpr (std::is_same_v<T, float>)
            return strtof_l(start, end, neutralLocale());
        else
            return strtod_l(start, end, neutralLocale());
    });
    // A subnormal number has lost precision, but it is in range.
    parsed.isOutOfRange &= std::fpclassify(parsed.value) != FP_SUBNORMAL;
    return parsed;
}

template ParsedNumber<i32> parseInteger(std::u16string_view, int);
template ParsedNumber<u32> parseInteger(std::u16string_view, int);
template ParsedNumber<i64> parseInteger(std::u16string_view, int);
template ParsedNumber<u64> parseInteger(std::u16string_view, int);
template ParsedNumber<float> parseFloating(std::u16string_view);
template ParsedNumber<double> parseFloating(std::u16string_view);

} // namespace velt
