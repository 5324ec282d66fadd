#include "classdoc/AttributeElements.h"

#include "classdoc/Elements.h"
#include "classdoc/TypeElements.h"
#include "model/Utilities.h"

#include <algorithm>

namespace velt {
namespace {

/// In the order of VeltAttributeType.
constexpr std::array<std::u16string_view, 4> kindNames{u"instance", u"static", u"parent", u"child"};

struct AttributeDeclaration {
    u32 index;
    VAccess access;
    VeltAttributeType kind;
    std::u16string_view name;
    TypePtr type;
};

std::optional<u32> readIndex(const IndexMaps& indexes, const XMLElementBase& element)
{
    if (!element.getAttribute(u"attrId"))
        return runtimeError(u"MISSING ATTRIBUTE ID FOR AN \"attribute\" ELEMENT");
    const std::optional<u32> index = getHexAttribute(element, u"attrId");
    if (!index)
        return runtimeError(u"INVALID HEXADECIMAL ATTRIBUTE ID VALUE FOR AN \"attribute\" ELEMENT");
    if (indexes.attributes.find(*index))
        return runtimeError(u"DUPLICATE ATTRIBUTE ID FOR AN \"attribute\" ELEMENT");
    return index;
}

std::optional<VAccess> readAccess(const XMLElementBase& element)
{
    const std::u16string* word = element.getAttribute(u"access");
    if (!word)
        return runtimeError(u"MISSING ACCESS SPECIFIER VALUE FOR AN \"attribute\" ELEMENT");
    if (const std::optional<VAccess> access = accessFromName(*word))
        return access;
    return runtimeError(u"INVALID ACCESS SPECIFIER VALUE FOR AN \"attribute\" ELEMENT");
}

VeltAttributeType readKind(const XMLElementBase& element)
{
    const std::u16string* written = element.getAttribute(u"attrType");
    if (!written)
        return VeltAttributeType::Instance;
    std::u16string word = *written;
    toLowerInPlace(word);
    const auto* const found = std::ranges::find(kindNames, word);
    if (found == kindNames.end())
        throw VRuntimeException(u"UNRECOGNISED ENUMERATION VALUE ENCOUNTERED FOR ENUMERATION TYPE 'VeltAttributeType'");
    return static_cast<VeltAttributeType>(found - kindNames.begin());
}

TypePtr readAttributeChildType(const ClassIndexMap& classes, const XMLElementComplex& element)
{
    const XMLElementBase* child = getOnlyChild(element, u"MISSING CHILD TYPE ELEMENT FOR AN \"ATTRIBUTE\" ELEMENT",
                                               u"MORE THAN ONE CHILD TYPE ELEMENT FOR AN \"ATTRIBUTE\" ELEMENT",
                                               u"NULL CHILD TYPE ELEMENT FOR AN \"ATTRIBUTE\" ELEMENT");
    return child ? readTypeElement(classes, *child) : nullptr;
}

/// No attribute is `void`: it would be laid out as a reference without being one.
TypePtr readAttributeType(const ClassIndexMap& classes, const XMLElementBase& element)
{
    if (const std::u16string* classId = element.getAttribute(u"classId")) {
        if (!element.asEmpty())
            return runtimeError(u"INVALID ELEMENT TYPE FOR AN \"attribute\" ELEMENT");
        if (TypePtr type = readClassIdType(classes, *classId); type && !type->isVoid())
            return type;
        return runtimeError(u"INVALID \"classId\" ATTRIBUTE FOR AN \"attribute\" ELEMENT");
    }
    if (!element.asComplex())
        return runtimeError(u"MISSING TYPE FOR AN \"attribute\" ELEMENT");
    if (TypePtr type = readAttributeChildType(classes, *element.asComplex()); type && !type->isVoid())
        return type;
    return runtimeError(u"INVALID CHILD TYPE ELEMENT FOR AN \"attribute\" ELEMENT");
}

std::optional<AttributeDeclaration> readAttributeElement(const IndexMaps& indexes, const XMLElementBase& element)
{
    const std::optional<u32> index = readIndex(indexes, element);
    const std::optional<VAccess> access = index ? readAccess(element) : std::nullopt;
    if (!access)
        return std::nullopt;
    const VeltAttributeType kind = readKind(element);
    const std::u16string* name = element.getAttribute(u"name");
    if (!name)
        return runtimeError(u"MISSING ATTRIBUTE NAME FOR AN \"attribute\" ELEMENT");
    TypePtr type = readAttributeType(indexes.classes, element);
    if (!type)
        return std::nullopt;
    return AttributeDeclaration{*index, *access, kind, *name, std::move(type)};
}

} // namespace

void serialize(const VAttribute& attribute, DocumentNumbering& numbering, XMLElementComplex& parent)
{
    XMLElementComplex& element = parent.addComplexChild(u"attribute");
    setHexAttribute(element, u"attrId", numbering.attributes.indexOf(&attribute));
    element.setAttribute(u"access", accessName(attribute.access()));
    element.setAttribute(u"attrType", kindNames[static_cast<u32>(attribute.kind())]);
    element.setAttribute(u"name", attribute.name());
    writeMemberType(attribute.type(), numbering, element);
}

bool deserializeAttribute(IndexMaps& indexes, const XMLElementBase& element)
{
    std::optional<AttributeDeclaration> declared = readAttributeElement(indexes, element);
    if (!declared)
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING ATTRIBUTE DATA");
    VClass& owner = *indexes.ownClass().asClass();
    VAttribute* attribute = owner.addAttribute(std::make_unique<VAttribute>(
        owner, declared->access, std::move(declared->type), declared->name, declared->kind));
    if (!attribute)
        return runtimeError(u"NULL NEW ATTRIBUTE POINTER");
    indexes.attributes.set(declared->index, *attribute);
    return true;
}

bool resolveAttribute(IndexMaps& indexes, const VClass& owner, const XMLElementBase& element)
{
    const auto declared = reportingExceptions([&] { return readAttributeElement(indexes, element); });
    if (!declared)
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING ATTRIBUTE ELEMENT");
    VAttribute* attribute = owner.findAttribute(declared->name);
    if (!attribute)
        return runtimeError(u"UNRESOLVED \"ATTRIBUTE\" ELEMENT REFERENCED");
    if (attribute->kind() != declared->kind)
        return runtimeError(u"INVALID ATTRIBUTE TYPE ENCOUNTERED FOR REFERENCED ATTRIBUTE");
    if (attribute->type().notEquals(*declared->type))
        return runtimeError(u"INVALID TYPE FOR REFERENCED ATTRIBUTE");
    indexes.attributes.set(declared->index, *attribute);
    return true;
}

} // namespace velt
