#include "classdoc/XMLText.h"

#include "velt/Text.h"

#include <algorithm>
#include <array>

namespace velt {
namespace {

struct Entity {
    std::u16string_view name;
    char16_t unit;
};

constexpr std::array<Entity, 5> entities{
    {{u"amp", u'&'}, {u"apos", u'\''}, {u"gt", u'>'}, {u"lt", u'<'}, {u"quot", u'"'}}};
constexpr std::size_t longestEntityName = 4;

bool accept(std::u16string_view& text, char16_t unit)
{
    const bool isThere = text.starts_with(unit);
    text.remove_prefix(isThere);
    return isThere;
}

void decodeDecimalReference(std::u16string_view& text, std::u16string& out)
{
    u32 value = 0;
    std::size_t length = 0;
    for (; length < text.size() && text[length] >= u'0' && text[length] <= u'9'; ++length) {
        const u32 longer = value * 10 + (text[length] - u'0');
        if (longer > 0xFFFF)
            break;
        value = longer;
    }
    text.remove_prefix(length);
    if (length > 0 && accept(text, u';'))
        out += static_cast<char16_t>(value);
}

void decodeNamedReference(std::u16string_view& text, std::u16string& out)
{
    std::u16string_view name = text.substr(0, longestEntityName);
    name = name.substr(0, name.find_first_not_of(u"abcdefghijklmnopqrstuvwxyz"));
    text.remove_prefix(name.size());
    const auto* const entity = std::ranges::find(entities, name, &Entity::name);
    if (accept(text, u';') && entity != entities.end())
        out += entity->unit;
}

bool isHighSurrogate(char16_t unit)
{
    return (unit & 0xFC00) == 0xD800;
}

bool isLowSurrogate(char16_t unit)
{
    return (unit & 0xFC00) == 0xDC00;
}

/// UTF-8 has no form for half of a surrogate pair.
bool isLoneSurrogate(std::u16string_view text, std::size_t index)
{
    if (isHighSurrogate(text[index]))
        return index + 1 == text.size() || !isLowSurrogate(text[index + 1]);
    return isLowSurrogate(text[index]) && (index == 0 || !isHighSurrogate(text[index - 1]));
}

} // namespace

std::u16string decodeEntities(std::u16string_view text)
{
    std::u16string out;
    for (std::size_t ampersand = 0; (ampersand = text.find(u'&')) != text.npos;) {
        out += text.substr(0, ampersand);
        text.remove_prefix(ampersand + 1);
        if (accept(text, u'#'))
            decodeDecimalReference(text, out);
        else
            decodeNamedReference(text, out);
    }
    out += text;
    return out;
}

std::u16string escapeText(std::u16string_view text)
{
    std::u16string out;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index];
        if (const auto* const entity = std::ranges::find(entities, unit, &Entity::unit); entity != entities.end())
            out += concatStrings(u'&', entity->name, u';');
        else if (unit == u'\t' || unit == u'\n' || unit == u'\r' || isLoneSurrogate(text, index))
            out += concatStrings(u"&#", decimalText<u32>(unit), u';');
        else
            out += unit;
    }
    return out;
}

} // namespace velt
