/*
 * The namespace elements of the section lead down to empty elements, and each of those names one
 * parent of the document's own class or interface. A parent is resolved by name and kind, then
 * attached to the descriptor, and finally registered under the class index of its element, so a
 * refused parent is not indexed here. Whatever doesn't fit prints a message and gives false.
 */
#include "classdoc/ParentsWalk.h"

#include "model/CoreClasses.h"

namespace velt {

bool ParentsWalk::visitComplex(const XMLElementComplex& element)
{
    if (element.getName() == u"namespace")
        return enterNamespace(element);
    if (element.getName() != u"parents")
        return runtimeError(u"UNDEFINED PARENTS COMPLEX ELEMENT NAME");
    if (current().ns)
        return runtimeError(u"INVALID START DETECTED FOR THE \"parents\" ELEMENT");
    return enter({&element});
}

bool ParentsWalk::visitEmpty(const XMLElementEmpty& element)
{
    if (element.getName() == u"class")
        return setParentClass(element);
    if (element.getName() == u"interface")
        return addParentInterface(element);
    return runtimeError(u"UNIDENTIFIED EMPTY ELEMENT NAME");
}

bool ParentsWalk::setParentClass(const XMLElementEmpty& element)
{
    const std::u16string* name = element.getAttribute(u"name");
    if (!name)
        return runtimeError(u"MISSING NAME ATTRIBUTE FOR A \"class\" ELEMENT");
    VBaseClass* parent = resolve(*name, VClassType::Class);
    if (!parent)
        return runtimeError(u"UNABLE TO RESOLVE THE NAME ATTRIBUTE FOR A \"class\" ELEMENT");
    // The document of an interface gives null here, so a "class" element among its parents is
    // refused.
    VClass* child = indexes_.ownClass().asClass();
    if (!child)
        return runtimeError(u"NULL CURRENT CLASS POINTER");
    // Asking for a class doesn't rule out "void", so it is turned away by its id before it can
    // become a parent.
    if (parent->classId() == coreClasses::voidId || !child->setParentClass(*parent->asClass()))
        return runtimeError(u"ERROR ENCOUNTERED SETTING THE PARENT CLASS");
    return registerClassId(element, *parent);
}

bool ParentsWalk::addParentInterface(const XMLElementEmpty& element)
{
    const std::u16string* name = element.getAttribute(u"name");
    if (!name)
        return runtimeError(u"MISSING NAME ATTRIBUTE FOR AN \"interface\" ELEMENT");
    VBaseClass* parent = resolve(*name, VClassType::Interface);
    if (!parent)
        return runtimeError(u"UNABLE TO RESOLVE THE NAME ATTRIBUTE FOR AN \"INTERFACE\" ELEMENT");
    if (!indexes_.ownClass().addParent(*parent->asInterface()))
        return runtimeError(u"ERROR ENCOUNTERED WHILE ADDING PARENT INTERFACE");
    return registerClassId(element, *parent);
}

} // namespace velt
