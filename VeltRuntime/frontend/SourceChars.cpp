/*
 * Turns UTF-8 bytes into UTF-16 text and answers questions about its lines, and decodes the
 * characters of literals. No table of line starts is kept: `getLineStart` and `lineAt` walk from
 * the beginning with `endOfLine`, so each call costs time in proportion to the text before its
 * answer.
 */
#include "frontend/SourceChars.h"

#include "velt/Diagnostics.h"
#include "velt/Text.h"

namespace velt {
namespace {

bool refuseUtf16(std::u16string_view byteOrder)
{
    printLine(concatStrings(u"Unsupported UTF-16 (", byteOrder, u") BOM encountered - aborting."));
    return false;
}

} // namespace

bool SourceChars::loadUtf8(std::span<const u8> bytes)
{
    constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
    std::string_view encoded(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (encoded.starts_with("\xFE\xFF"))
        return refuseUtf16(u"BE");
    if (encoded.starts_with("\xFF\xFE"))
        return refuseUtf16(u"LE");
    if (encoded.starts_with(utf8Mark))
        encoded.remove_prefix(utf8Mark.size());
    DecodedUtf8 decoded = decodeUtf8(encoded);
    // `size()` is still the length before this load, which makes the offset count from the start
    // of the whole text: after 100 characters, a bad sequence at 5 is kept as 105. A later one
    // doesn't replace it.
    if (decoded.firstUndecodable && !undecodableOffset_)
        undecodableOffset_ = static_cast<u32>(size() + *decoded.firstUndecodable);
    if (empty())
        assign(std::move(decoded.text));
    else
        append(decoded.text);
    return true;
}

std::optional<u32> SourceChars::getLineStart(u32 line) const
{
    for (u32 offset = 0, current = 1; offset < size(); offset = endOfLine(offset), ++current)
        if (current == line)
            return offset;
    return std::nullopt;
}

bool SourceChars::matchAt(std::u16string_view literal, u32& offset) const
{
    // The first test keeps `substr` from throwing. An empty literal matches even past the end, and
    // the offset then stays put.
    if (offset > size() || !std::u16string_view(*this).substr(offset).starts_with(literal))
        return literal.empty();
    offset += static_cast<u32>(literal.size());
    return true;
}

u32 SourceChars::lineBreakLength(u32 offset) const
{
    if (offset >= size())
        return 0;
    const char16_t first = (*this)[offset];
    if (first != u'\r' && first != u'\n')
        return 0;
    // The string's terminator follows its last character.
    return (*this)[offset + 1] == (first == u'\r' ? u'\n' : u'\r') ? 2 : 1;
}

u32 SourceChars::endOfLine(u32 offset) const
{
    while (offset < size() && lineBreakLength(offset) == 0)
        ++offset;
    return offset + lineBreakLength(offset);
}

u32 SourceChars::lineAt(u32 offset) const
{
    u32 line = 1;
    for (u32 start = 0; start < size() && endOfLine(start) <= offset; start = endOfLine(start))
        ++line;
    return line;
}

std::optional<LiteralChar> readChar(std::u16string_view& text)
{
    // The two strings run in parallel: the character at one index here means the one at the same
    // index in `meanings`.
    constexpr std::u16string_view escapes = u"ntra\\\"'";
    constexpr std::u16string_view meanings = u"\n\t\r\a\\\"'";
    if (text.empty())
        return std::nullopt;
    const char16_t first = text.front();
    text.remove_prefix(1);
    if (first != u'\\')
        return LiteralChar{first, false};
    const std::size_t escape = text.empty() ? escapes.npos : escapes.find(text.front());
    // Only the backslash is taken, so "\q" gives a backslash now and the q on the next call. A
    // backslash at the end of the text takes this way too.
    if (escape == escapes.npos)
        return LiteralChar{first, true};
    text.remove_prefix(1);
    return LiteralChar{meanings[escape], true};
}

} // namespace velt
