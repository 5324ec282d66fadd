// The texts that describe types, members and descriptors, each in a plain form and as HTML.

#include "model/VClassRegistry.h"
#include "model/VNamespace.h"
#include "velt/Text.h"

#include <functional>
#include <utility>

namespace velt {
namespace {

/// `&VType::toString` or `&VType::toHtml`.
using TypeForm = std::u16string (VType::*)() const;

std::u16string fiveDigits(std::size_t number)
{
    const std::u16string digits = decimalText(number);
    return std::u16string(5 - std::min<std::size_t>(digits.size(), 5), u'0') + digits;
}

template <class Items, class Describe>
std::u16string joined(const Items& items, std::u16string_view separator, Describe describe)
{
    std::u16string text;
    std::u16string_view before;
    for (const auto& item : items)
        text.append(std::exchange(before, separator)).append(std::invoke(describe, item));
    return text;
}

template <class Items, class Describe>
std::u16string lines(const Items& items, std::u16string_view start, Describe describe, std::u16string_view end)
{
    return joined(items, u"", [&](const auto& item) { return concatStrings(start, std::invoke(describe, item), end); });
}

template <class Items, class Describe>
std::u16string numberedLines(const Items& items, Describe describe)
{
    std::size_t number = 0;
    return lines(
        items, u"\t\t", [&](const auto& item) { return concatStrings(fiveDigits(number++), u' ', describe(*item)); },
        u"\n");
}

/// "( a, b )", or "( )".
template <class Items, class Describe>
std::u16string parenthesized(const Items& items, Describe describe)
{
    return concatStrings(u"( ", joined(items, u", ", describe), items.empty() ? u")" : u" )");
}

std::u16string_view constPrefix(VConstKind kind)
{
    constexpr std::u16string_view prefixes[] = {u"", u"const_r ", u"const_c "};
    return prefixes[static_cast<u32>(kind)];
}

std::u16string methodRefText(const VTypeMethodRef& type, TypeForm form)
{
    const u32 owner = *type.getOwnerClassId();
    return concatStrings((type.getReturnType()->*form)(), u" (",
                         owner == coreClasses::voidId ? u"static" : (VType(owner).*form)(), u')',
                         parenthesized(*type.getParameterTypes(), form));
}

/// A declaration from its return type on.
std::u16string signatureText(const VMethodAbstract& method, std::u16string_view qualifier, TypeForm form)
{
    const auto parameterText = [form](const VParameter& each) { return (*each.type.*form)() + u' ' + each.name; };
    return concatStrings(method.isConstructor() ? u"" : (method.type().*form)() + u' ', qualifier, method.name(),
                         parenthesized(method.parameters(), parameterText));
}

std::u16string_view kindWord(const VAttribute& attribute)
{
    const std::u16string_view words[] = {attribute.holdsReference() ? u"ref " : u"", u"static ", u"parent ", u"child "};
    return words[static_cast<u32>(attribute.kind())];
}

/// " : " and the parents, or nothing.
template <class Describe>
std::u16string parentsText(const VInterface& descriptor, Describe describe)
{
    std::u16string text;
    descriptor.forEachParent([&](const VInterface& parent) {
        text += concatStrings(text.empty() ? u" : " : u", ", std::invoke(describe, parent));
    });
    return text;
}

std::u16string parentNamesText(const VInterface& descriptor)
{
    return parentsText(descriptor, &VBaseClass::name);
}

std::u16string parentLinksHtml(const VInterface& descriptor)
{
    return parentsText(descriptor, classHtmlLink);
}

std::u16string boldTitle(const VBaseClass& descriptor)
{
    return concatStrings(u"<b>", VBaseClass::classTypeName(descriptor.getClassType()), u' ', descriptor.name(),
                         u"</b>");
}

std::u16string listingHead(char16_t letter, const VBaseClass& descriptor, std::u16string_view parents)
{
    return concatStrings(letter, u'_', fiveDigits(descriptor.classId()), u' ', descriptor.name(), parents, u"\n\t",
                         descriptor.namespaceText(), u"\n\tfully qualified name: ", descriptor.fullName(), u'\n');
}

std::u16string childrenText(const VInterface& descriptor)
{
    const auto& children = descriptor.children();
    return u"child interfaces: " + (children.empty() ? u"none" : joined(children, u", ", &VBaseClass::name));
}

std::u16string vTableText(const Methods& vTable)
{
    const auto slotText = [](const VMethodAbstract& method) { return method.declarationText(true); };
    return concatStrings(u"\tvTable: size = ", decimalText(vTable.size()), u'\n', numberedLines(vTable, slotText));
}

std::u16string inheritanceListing(char16_t letter, const VInterface& descriptor)
{
    return concatStrings(listingHead(letter, descriptor, parentNamesText(descriptor)), u'\t', childrenText(descriptor),
                         u'\n', vTableText(descriptor.vTable()));
}

template <class Members>
std::u16string memberListing(const Members& members)
{
    return lines(members, u"\t", &VClassMember::toString, u"\n");
}

template <class Members>
std::u16string memberHtml(const Members& members)
{
    return lines(members, u"", &VClassMember::toHtml, u"<br>\n");
}

} // namespace

std::u16string VType::toString() const
{
    return concatStrings(constPrefix(constKind_), VClassRegistry::at(classId_).name());
}

std::u16string VType::toHtml() const
{
    return concatStrings(constPrefix(constKind_), classHtmlLink(VClassRegistry::at(classId_)));
}

std::u16string VTypeArray::toString() const
{
    return element_->toString() + u"[]";
}

std::u16string VTypeArray::toHtml() const
{
    return element_->toHtml() + u"[]";
}

std::u16string VTypeMethodRef::toString() const
{
    return methodRefText(*this, &VType::toString);
}

std::u16string VTypeMethodRef::toHtml() const
{
    return methodRefText(*this, &VType::toHtml);
}

std::u16string VAttribute::toString() const
{
    return concatStrings(isStatic() ? u"S_" : u"A_", fiveDigits(offset_), u' ', accessName(access()), u' ',
                         kindWord(*this), type().toString(), u' ', name());
}

std::u16string VAttribute::toHtml() const
{
    return concatStrings(accessName(access()), isStatic() ? u" static " : u" ", type().toHtml(), u' ', name());
}

std::u16string VMethodAbstract::declarationText(bool qualified) const
{
    return concatStrings(accessName(access()), u' ', usageName(), u' ',
                         signatureText(*this, qualified ? owner().name() + u'.' : u"", &VType::toString));
}

std::u16string VMethodAbstract::declarationHtml() const
{
    const std::u16string usageWord = isVirtual() || isStatic() ? concatStrings(usageName(), u' ') : u"";
    return concatStrings(accessName(access()), u' ', usageWord, signatureText(*this, u"", &VType::toHtml));
}

std::u16string VBaseClass::namespaceText() const
{
    return u"namespace: " + (namespace_ ? namespace_->fullName() : u"[global]");
}

std::u16string VBaseClass::toHtml() const
{
    return concatStrings(u"<br><br>\n\n", headingHtml(), u"<br>\n\n", attributesHtml(), u"<br>\n\n", methodsHtml(),
                         u"<br><br>\n\n");
}

std::u16string VBaseClass::attributesHtml() const
{
    return {};
}

std::u16string VBaseClass::headingHtml() const
{
    return boldTitle(*this) + u"<br>\n";
}

std::u16string VBaseClass::methodsHtml() const
{
    return memberHtml(methods_);
}

std::u16string VPrimitive::toText() const
{
    return listingHead(u'P', *this, u"") + memberListing(methods());
}

std::u16string VInterface::toText() const
{
    return inheritanceListing(u'I', *this) + memberListing(methods());
}

std::u16string VInterface::headingHtml() const
{
    return concatStrings(boldTitle(*this), parentLinksHtml(*this), u"<br>\n");
}

std::u16string VClass::toText() const
{
    const auto quoted = [](const VObject& string) { return concatStrings(u'"', string.getText(), u'"'); };
    return concatStrings(inheritanceListing(u'C', *this), u"\tstring pool:\n", numberedLines(stringPool_, quoted),
                         memberListing(instanceAttributes_), memberListing(staticAttributes_),
                         memberListing(methods()));
}

std::u16string VClass::attributesHtml() const
{
    return memberHtml(instanceAttributes_) + memberHtml(staticAttributes_);
}

std::u16string classHtmlFileName(const VBaseClass& descriptor)
{
    return concatStrings(u"class_", hexText(descriptor.classId()), u".html");
}

std::u16string classHtmlLink(const VBaseClass& descriptor)
{
    if (descriptor.classId() == coreClasses::voidId)
        return u"void";
    return concatStrings(u"<a href=\"", classHtmlFileName(descriptor), u"\">", descriptor.name(), u"</a>");
}

} // namespace velt
