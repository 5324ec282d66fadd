// How text is spelled inside XML attribute values and data elements.
#pragma once

#include <string>
#include <string_view>

namespace velt {

constexpr std::u16string_view xmlWhitespace = u"\n\r \t";

inline bool isXmlWhitespace(std::u16string_view text)
{
    return text.find_first_not_of(xmlWhitespace) == text.npos;
}

/// Replaces the five named references and the decimal ones. What is malformed is dropped, never refused.
std::u16string decodeEntities(std::u16string_view text);

/// The inverse of `decodeEntities`. What it gives can be stored as UTF-8 without loss, whatever the text held.
std::u16string escapeText(std::u16string_view text);

} // namespace velt
