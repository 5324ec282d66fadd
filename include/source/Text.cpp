#include "velt/Text.h"

#include <boost/locale/utf.hpp>

#include <algorithm>
#include <iterator>

namespace velt {
namespace {

/// Boost's own `utf_to_utf` also drops the unit that shows a sequence to be broken, though that may be a good one.
template <class To, class From>
std::basic_string<To> convertUtf(std::basic_string_view<From> text)
{
    namespace utf = boost::locale::utf;
    std::basic_string<To> converted;
    converted.reserve(text.size());
    for (auto next = text.begin(); next != text.end();) {
        const auto start = next;
        const utf::code_point point = utf::utf_traits<From>::decode(next, text.end());
        if (point == utf::illegal || point == utf::incomplete)
            next = start + 1;
        else
            utf::utf_traits<To>::encode(point, std::back_inserter(converted));
    }
    return converted;
}

} // namespace

std::string toUtf8(std::u16string_view text)
{
    return convertUtf<char>(text);
}

std::u16string fromUtf8(std::string_view text)
{
    return convertUtf<char16_t>(text);
}

std::u16string hexText(u64 value, std::size_t width)
{
    std::u16string digits;
    for (; value != 0 || digits.size() < width; value /= 16)
        digits += u"0123456789abcdef"[value % 16];
    std::ranges::reverse(digits);
    return digits;
}

} // namespace velt
