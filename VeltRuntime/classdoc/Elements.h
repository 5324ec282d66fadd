// What the writers and readers of all the elements of a class document have in common.
#pragma once

#include "classdoc/XMLNode.h"
#include "velt/Diagnostics.h"
#include "velt/VLibInterface.h"

#include <optional>

namespace velt {

void setHexAttribute(XMLElementBase& element, std::u16string_view name, u64 value);

/// Nothing unless the text is made of hexadecimal digits alone. A number that is too large gives the largest.
std::optional<u32> parseHex(std::u16string_view text);
/// Nothing when the attribute is missing or `parseHex` refuses it.
std::optional<u32> getHexAttribute(const XMLElementBase& element, std::u16string_view name);
/// The numbers of switch and handler maps are never refused: they are read as far as they are numbers.
std::optional<u32> getOffsetAttribute(const XMLElementBase& element, std::u16string_view name);

std::optional<VAccess> accessFromName(std::u16string_view name);

/// None for an element that can't hold children, and for one that is missing.
std::span<const std::unique_ptr<XMLNode>> childrenOf(const XMLNode* node);

/// The one child of an element. When there is not exactly one, or it is a comment, the fitting message is printed.
const XMLElementBase* getOnlyChild(const XMLElementComplex& element, std::u16string_view ifNone,
                                   std::u16string_view ifSeveral, std::u16string_view ifNoElement);

constexpr std::u16string_view nestedTooDeeply = u"CLASS DOCUMENT IS NESTED TOO DEEPLY";

/// Types and handler maps are trees that the whole runtime walks by recursion. Writer and reader stop at the same
/// depth, so that what is written can be read.
bool isNestedTooDeeply(const XMLNode& node);

/// Prints several runtime errors, the innermost first.
template <class... Messages>
Failure runtimeErrors(Messages... messages)
{
    return (runtimeError(messages), ...);
}

/// The result of a step that may also throw a VRuntimeException, which is printed and counts as its failure.
template <class Step>
auto reportingExceptions(Step step) -> decltype(step())
{
    try {
        return step();
    } catch (const VRuntimeException& exception) {
        return runtimeError(exception.message);
    }
}

} // namespace velt
