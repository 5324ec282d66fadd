/*
 * Turns types into elements and back, recursing through the element types of arrays and the parts
 * of method references. Writing replaces class ids with the document's own class indexes, which it
 * gets from the numbering; reading looks those indexes up in the map of classes, which has to be
 * filled before. A member's plain type is shortened to an attribute, and a compound one becomes a
 * child element. A null type or a missing optional means failure and is passed up through the
 * callers, which may add messages of their own.
 */
#include "classdoc/TypeElements.h"

#include "classdoc/Elements.h"
#include "model/CoreClasses.h"

namespace velt {
namespace {

// Parts that are "void" are left out: no "returnType" for a method that returns nothing, and no
// "owner" for a static one. A reference to a static method without parameters or result thus holds
// nothing but a "paramList" that has no children.
void writeMethodRef(const VType& type, DocumentNumbering& numbering, XMLElementComplex& element)
{
    if (!type.getReturnType()->isVoid())
        toXML(*type.getReturnType(), numbering, element.addComplexChild(u"returnType"));
    if (const u32 owner = *type.getOwnerClassId(); owner != coreClasses::voidId)
        setHexAttribute(element.addEmptyChild(u"owner"), u"classId", numbering.getClassRefIndex(owner));
    XMLElementComplex& parameters = element.addComplexChild(u"paramList");
    for (const TypePtr& parameter : *type.getParameterTypes())
        toXML(*parameter, numbering, parameters);
}

TypePtr readPlainTypeElement(const ClassIndexMap& classes, const XMLElementBase& element)
{
    if (!element.asEmpty())
        return runtimeError(u"INVALID ELEMENT TYPE FOR \"TYPE\" ELEMENT");
    const std::u16string* classId = element.getAttribute(u"classId");
    if (!classId)
        return runtimeError(u"MISSING \"classId\" ATTRIBUTE IN SPECIFIED XML ELEMENT");
    return readClassIdType(classes, *classId);
}

// An array of arrays is an "array" in an "array", so the child goes back to readTypeElement(),
// which returns here once for each dimension.
TypePtr readArrayTypeElement(const ClassIndexMap& classes, const XMLElementBase& element)
{
    if (!element.asComplex())
        return runtimeError(u"INVALID ELEMENT TYPE FOR \"ARRAY\" ELEMENT");
    const XMLElementBase* child =
        getOnlyChild(*element.asComplex(), u"MISSING CHILD TYPE ELEMENT FOR \"ARRAY\" ELEMENT",
                     u"INVALID NUMBER OF CHILD NODES FOR \"ARRAY\" ELEMENT", u"NULL ARRAY TYPE CHILD ELEMENT");
    if (!child)
        return nullptr;
    TypePtr elementType = readTypeElement(classes, *child);
    if (!elementType)
        return runtimeError(u"UNABLE TO DESERIALIZE ARRAY CHILD TYPE ELEMENT");
    return std::make_unique<VTypeArray>(std::move(elementType));
}

// No children give an empty list, which is a success; a child that can't be read gives no list at
// all.
std::optional<VTypeList> readTypeList(const ClassIndexMap& classes, const XMLElementComplex& element)
{
    VTypeList types;
    for (const auto& child : element.children()) {
        if (!child->asElement())
            return runtimeError(u"INVALID TYPE ELEMENT FOR TYPE LIST");
        TypePtr type = readTypeElement(classes, *child->asElement());
        if (!type)
            return runtimeError(u"UNABLE TO DESERIALIZE TYPE ELEMENT FOR TYPE LIST");
        types.add(std::move(type));
    }
    return types;
}

/// The class id of the owner, which is that of `void` for a reference to a static method.
std::optional<u32> readOwnerElement(const ClassIndexMap& classes, const XMLElementComplex& methodRef)
{
    const XMLElementBase* element = methodRef.findChild(u"owner");
    if (!element)
        return coreClasses::voidId;
    if (!element->asEmpty())
        return runtimeError(u"INVALID TYPE OF \"OWNER\" ELEMENT");
    if (!element->getAttribute(u"classId"))
        return runtimeError(u"MISSING CLASS ID ATTRIBUTE FOR AN \"OWNER\" ELEMENT");
    const std::optional<u32> index = getHexAttribute(*element, u"classId");
    if (!index)
        return runtimeError(u"INVALID HEXADECIMAL STRING FOR CLASS ID ATTRIBUTE");
    const VBaseClass* owner = findIndexedClass(classes, *index);
    // An owner has to be a reference type. For another type no message is printed here, but the
    // caller prints its own.
    return owner && owner->isReferenceType() ? std::optional(owner->classId()) : std::nullopt;
}

TypePtr readMethodRefElement(const ClassIndexMap& classes, const XMLElementBase& element)
{
    const XMLElementComplex* methodRef = element.asComplex();
    if (!methodRef)
        return runtimeError(u"INVALID ELEMENT TYPE FOR \"methodRef\" ELEMENT");
    // Without children the reference is to a static method that takes nothing and returns "void".
    if (methodRef->children().empty())
        return std::make_unique<VTypeMethodRef>(makeType(coreClasses::voidId), coreClasses::voidId, VTypeList());
    // There is room for "returnType", "owner" and "paramList", which are looked up by name, so
    // their order doesn't matter. It is their number that is checked here, not their names.
    if (methodRef->children().size() > 3)
        return runtimeError(u"INVALID NUMBER OF CHILD NODES FOR \"methodRef\" ELEMENT");

    // Shared with "method" elements, so the attribute "classId" is accepted here too in place of
    // the child.
    TypePtr returnType = readReturnType(classes, element);
    if (!returnType)
        return runtimeError(u"INVALID RETURN TYPE FOR \"methodRef\" ELEMENT");
    const std::optional<u32> owner = readOwnerElement(classes, *methodRef);
    if (!owner)
        return runtimeError(u"INVALID OWNER ELEMENT FOR \"methodRef\" ELEMENT");
    const XMLElementComplex* paramList = methodRef->findComplexChild(u"paramList");
    // A missing "paramList" means no parameters, while one that can't be read leaves the optional
    // empty and fails below.
    std::optional<VTypeList> parameters = paramList ? readTypeList(classes, *paramList) : VTypeList();
    if (!parameters)
        return runtimeError(u"INVALID \"paramList\" ELEMENT FOR \"methodRef\" ELEMENT");
    return std::make_unique<VTypeMethodRef>(std::move(returnType), *owner, std::move(*parameters));
}

TypePtr readReturnTypeElement(const ClassIndexMap& classes, const XMLElementBase& element)
{
    if (!element.asComplex())
        return runtimeError(u"INVALID RETURN TYPE ELEMENT TYPE");
    const XMLNodes& children = element.asComplex()->children();
    // An element without children means "void", as a missing one does in readReturnType().
    if (children.empty())
        return makeType(coreClasses::voidId);
    if (children.size() > 1)
        return runtimeError(u"INVALID NUMBER OF RETURN TYPE CHILD ELEMENTS");
    if (!children.front()->asElement())
        return runtimeError(u"NULL RETURN TYPE CHILD ELEMENT");
    if (TypePtr type = readTypeElement(classes, *children.front()->asElement()))
        return type;
    return runtimeError(u"UNABLE TO DESERIALIZE RETURN TYPE ELEMENT");
}

} // namespace

void toXML(const VType& type, DocumentNumbering& numbering, XMLElementComplex& parent)
{
    // The reader makes the same check on the parent, so nothing is written that it would refuse
    // for its depth. The check also bounds the recursion.
    if (isNestedTooDeeply(parent))
        throw VRuntimeException(nestedTooDeeply);
    if (const VType* elementType = type.getElementType())
        toXML(*elementType, numbering, parent.addComplexChild(u"array"));
    else if (type.isCompound())
        writeMethodRef(type, numbering, parent.addComplexChild(u"methodRef"));
    else
        setHexAttribute(parent.addEmptyChild(u"type"), u"classId", numbering.getClassRefIndex(type.classId()));
}

void writeMemberType(const VType& type, DocumentNumbering& numbering, XMLElementComplex& member)
{
    if (type.isCompound())
        toXML(type, numbering, member);
    else
        setHexAttribute(member, u"classId", numbering.getClassRefIndex(type.classId()));
}

TypePtr readTypeElement(const ClassIndexMap& classes, const XMLElementBase& element)
{
    // The element must have a parent, so the root of a document can't be passed here.
    if (isNestedTooDeeply(*element.parent()))
        return runtimeError(nestedTooDeeply);
    if (element.getName() == u"type")
        return readPlainTypeElement(classes, element);
    if (element.getName() == u"array")
        return readArrayTypeElement(classes, element);
    if (element.getName() == u"methodRef")
        return readMethodRefElement(classes, element);
    if (element.getName() == u"void")
        return runtimeError(u"SERIALIZED 'VOID' TYPE DETECTED IN XML CLASS DOCUMENT");
    return runtimeError(u"INVALID ELEMENT NAME FOR A TYPE ELEMENT");
}

TypePtr readClassIdType(const ClassIndexMap& classes, std::u16string_view text)
{
    // The text is an index of this document in base 16 and not a class id: 1a asks the map for
    // index 26, and the type gets the id of the class found there.
    const std::optional<u32> index = parseHex(text);
    if (!index)
        return runtimeError(u"INVALID HEXADECIMAL STRING FOR \"classId\" ATTRIBUTE");
    const VBaseClass* descriptor = findIndexedClass(classes, *index);
    return descriptor ? makeType(descriptor->classId()) : nullptr;
}

TypePtr readReturnType(const ClassIndexMap& classes, const XMLElementBase& element)
{
    const XMLElementBase* child = element.asComplex() ? element.asComplex()->findChild(u"returnType") : nullptr;
    const std::u16string* classId = element.getAttribute(u"classId");
    // The attribute and the child exclude each other, and with neither of them the type is "void".
    if (!classId)
        return child ? readReturnTypeElement(classes, *child) : makeType(coreClasses::voidId);
    if (child)
        return runtimeError(u"MULTIPLE RETURN TYPES ENCOUNTERED FOR A \"method\" ELEMENT");
    if (TypePtr type = readClassIdType(classes, *classId))
        return type;
    return runtimeError(u"INVALID \"classId\" ATTRIBUTE FOR A \"method\" ELEMENT");
}

VBaseClass* findIndexedClass(const ClassIndexMap& classes, u32 index)
{
    VBaseClass* descriptor = classes.find(index);
    return descriptor ? descriptor : runtimeError(u"NULL CLASS POINTER FROM MAP OF INDEXED CLASSES");
}

} // namespace velt
