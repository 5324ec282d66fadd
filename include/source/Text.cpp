#include "velt/Text.h"

#include <boost/locale/utf.hpp>

#include <algorithm>
#include <iterator>
#include <optional>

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

/// What no code point is.
constexpr char32_t undecodable = 0xFFFF'FFFF;

/// A code point with the length of its sequence, or `undecodable` with the length of what one U+FFFD replaces. That is
/// at least one byte, and never the byte that shows the sequence to be broken, since that may begin a good one.
struct Sequence {
    char32_t point;
    std::size_t length;
};

/// The sequence that begins with a byte from 0x80 up. The range of the second byte is narrower after some first bytes,
/// which is what keeps out overlong forms, encoded surrogates and code points beyond U+10FFFF.
Sequence firstSequence(std::string_view bytes)
{
    const auto first = static_cast<u8>(bytes.front());
    std::size_t followers = 0;
    u8 lowest = 0x80;
    u8 highest = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        followers = 1;
    } else if (first >= 0xE0 && first <= 0xEF) {
        followers = 2;
        lowest = first == 0xE0 ? 0xA0 : lowest;
        highest = first == 0xED ? 0x9F : highest;
    } else if (first >= 0xF0 && first <= 0xF4) {
        followers = 3;
        lowest = first == 0xF0 ? 0x90 : lowest;
        highest = first == 0xF4 ? 0x8F : highest;
    } else {
        return {undecodable, 1};
    }
    char32_t point = first & (0x3F >> followers);
    for (std::size_t length = 1; length <= followers; ++length) {
        const auto next = length < bytes.size() ? static_cast<u8>(bytes[length]) : u8{0};
        if (next < lowest || next > highest)
            return {undecodable, length};
        point = point << 6 | (next & 0x3F);
        lowest = 0x80;
        highest = 0xBF;
    }
    return {point, followers + 1};
}

/// Gives the place after the units.
char16_t* writeCodePoint(char32_t point, char16_t* units)
{
    if (point < 0x10000) {
        *units = static_cast<char16_t>(point);
        return units + 1;
    }
    point -= 0x10000;
    units[0] = static_cast<char16_t>(0xD800 + (point >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    return units + 2;
}

} // namespace

DecodedUtf8 decodeUtf8(std::string_view bytes)
{
    DecodedUtf8 decoded;
    // No sequence gives more units than it has bytes.
    decoded.text.resize(bytes.size());
    char16_t* const begin = decoded.text.data();
    char16_t* end = begin;
    for (std::size_t next = 0; next < bytes.size();) {
        // ASCII, which most text is, takes the shortest way.
        if (const auto byte = static_cast<u8>(bytes[next]); byte < 0x80) {
            *end++ = byte;
            ++next;
            continue;
        }
        const Sequence sequence = firstSequence(bytes.substr(next));
        if (sequence.point != undecodable) {
            end = writeCodePoint(sequence.point, end);
        } else {
            decoded.firstUndecodable = decoded.firstUndecodable.value_or(static_cast<std::size_t>(end - begin));
            *end++ = u'\uFFFD';
        }
        next += sequence.length;
    }
    decoded.text.resize(static_cast<std::size_t>(end - begin));
    return decoded;
}

std::string toUtf8(std::u16string_view text)
{
    return convertUtf<char>(text);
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
