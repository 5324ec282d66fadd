// Conversions between UTF-16, which all text inside Velt is, and the forms in which text enters and leaves.
#pragma once

#include "velt/Basics.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace velt {

/// Leaves out what is not valid in its input, such as half of a surrogate pair.
std::string toUtf8(std::u16string_view text);

/// UTF-8 in which each sequence that is not UTF-8 has become one U+FFFD, counted as the WHATWG decoder counts them: a
/// sequence cut short is one, and so is each byte that can start nothing there. Overlong forms, encoded surrogates and
/// code points beyond U+10FFFF are not UTF-8; code points beyond U+FFFF become surrogate pairs.
struct DecodedUtf8 {
    std::u16string text;
    /// Where in the text the first U+FFFD stands that was no U+FFFD in the bytes.
    std::optional<std::size_t> firstUndecodable;
};
DecodedUtf8 decodeUtf8(std::string_view bytes);

/// For text that should go on though a byte in it is wrong, where the byte must neither stop anything nor vanish: a
/// program's arguments and console input, file names, the system's messages and the text a native library hands over.
/// A file name with U+FFFD in it no longer names its file, so it fails to open as a missing one does. Source files and
/// class documents are refused at `firstUndecodable` instead.
inline std::u16string fromUtf8Replacing(std::string_view bytes)
{
    return decodeUtf8(bytes).text;
}

template <std::integral T>
std::u16string decimalText(T value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

/// Lower-case digits, padded with zeros to at least `width` of them.
std::u16string hexText(u64 value, std::size_t width = 1);

/// The texts one after the other. Each is anything that a std::u16string can append.
template <class... Texts>
std::u16string concatStrings(const Texts&... texts)
{
    std::u16string joined;
    ((joined += texts), ...);
    return joined;
}

/// The text up to its first U+0000, which is where it ends for everything that takes zero-terminated text.
inline std::u16string_view untilTerminator(std::u16string_view text)
{
    return text.substr(0, text.find(u'\0'));
}

} // namespace velt
