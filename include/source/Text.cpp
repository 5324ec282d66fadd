#include "velt/Text.h"

#include <boost/locale/encoding_utf.hpp>

#include <algorithm>

namespace velt {

std::string toUtf8(std::u16string_view text)
{
    return boost::locale::conv::utf_to_utf<char>(text.data(), text.data() + text.size());
}

std::u16string fromUtf8(std::string_view text)
{
    return boost::locale::conv::utf_to_utf<char16_t>(text.data(), text.data() + text.size());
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
