/*
 * Helpers that turn attributes and child nodes into values for the element readers, and numbers
 * into attributes for the writers. A failed read comes back as an empty optional or null, and of
 * these functions getOnlyChild alone prints a message.
 */
#include "classdoc/Elements.h"

#include "model/NumberParsing.h"
#include "model/Utilities.h"
#include "model/VClassMember.h"
#include "platform/NativeStack.h"
#include "velt/Text.h"

namespace velt {

void setHexAttribute(XMLElementBase& element, std::u16string_view name, u64 value)
{
    element.setAttribute(name, hexText(value));
}

std::optional<u32> parseHex(std::u16string_view text)
{
    return isHexString(text) ? std::optional(parseInteger<u32>(text, 16).value) : std::nullopt;
}

std::optional<u32> getHexAttribute(const XMLElementBase& element, std::u16string_view name)
{
    const std::u16string* text = element.getAttribute(name);
    return text ? parseHex(*text) : std::nullopt;
}

std::optional<u32> getOffsetAttribute(const XMLElementBase& element, std::u16string_view name)
{
    const std::u16string* text = element.getAttribute(name);
    return text ? std::optional(parseInteger<u32>(*text, 16).value) : std::nullopt;
}

std::optional<VAccess> accessFromName(std::u16string_view name)
{
    // Compares with the very names that accessName gives, so a name must match exactly.
    for (const VAccess access : {VAccess::Public, VAccess::Private, VAccess::Protected})
        if (accessName(access) == name)
            return access;
    return std::nullopt;
}

std::span<const std::unique_ptr<XMLNode>> childrenOf(const XMLNode* node)
{
    if (node && node->asComplex())
        return node->asComplex()->children();
    // The empty span lets callers loop without testing first for null or for an element that has
    // no children.
    return {};
}

const XMLElementBase* getOnlyChild(const XMLElementComplex& element, std::u16string_view ifNone,
                                   std::u16string_view ifSeveral, std::u16string_view ifNoElement)
{
    if (element.children().size() != 1)
        return runtimeError(element.children().empty() ? ifNone : ifSeveral);
    const XMLElementBase* child = element.children().front()->asElement();
    return child ? child : runtimeError(ifNoElement);
}

bool isNestedTooDeeply(const XMLNode& node)
{
    constexpr u32 deepestNesting = 4096;
    // Either limit is enough: the fixed depth, or a native stack that runs low before it. A node
    // at depth 4096 still passes the first test, one at 4097 doesn't.
    return node.getDepth() > deepestNesting || platform::nativeStackIsLow();
}

} // namespace velt
