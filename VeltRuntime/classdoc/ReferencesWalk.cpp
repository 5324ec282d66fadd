/*
 * One traversal of the section serves two passes. The pass over the classes resolves each named
 * class, interface and primitive and registers the index that its element declares; it stops at
 * the element of an owning class without entering it. The pass over the members enters those
 * owners instead, skips the entries already registered, and resolves the attributes and methods
 * inside through the owner kept in the current level. It has to come second, since it relies on
 * the class indexes of the first.
 */
#include "classdoc/ReferencesWalk.h"

#include "classdoc/AttributeElements.h"
#include "classdoc/Elements.h"
#include "classdoc/MethodElements.h"

namespace velt {
namespace {

bool isMember(const XMLElementBase& element)
{
    return element.getName() == u"attribute" || element.getName() == u"method";
}

/// Only the element of a class may hold the members that the bytecode uses: an interface stands in an empty element.
bool isOwner(const XMLElementComplex& element)
{
    return element.getName() == u"class";
}

} // namespace

/// An empty element that declares a class index.
struct ReferencesWalk::EntryKind {
    VClassType type;
    std::u16string_view ifUnnamed;
    std::u16string_view ifUnresolved;
    std::u16string_view ifUnindexed;
};

// A failure adds one line for each level still open: with three open levels, three of these
// messages are printed.
Progress ReferencesWalk::traverse()
{
    const Progress progress = run();
    if (progress == Progress::Failed)
        for (std::size_t level = 0; level < openLevelCount(); ++level)
            runtimeError(u"ERROR ENCOUNTERED WHILE TRAVERSING CHILD XML NODE");
    return progress;
}

bool ReferencesWalk::looksUp(const XMLElementBase& element) const
{
    // The pass over the members looks nothing up, so it has no cause to wait. In the other pass, a
    // namespace or the section itself names no class and is left out.
    return pass_ == Pass::Classes && (element.asEmpty() || (element.asComplex() && isOwner(*element.asComplex())));
}

bool ReferencesWalk::visitComplex(const XMLElementComplex& element)
{
    if (element.getName() == u"references") {
        if (current().ns || current().owner)
            return runtimeError(u"INVALID START DETECTED FOR THE \"references\" ELEMENT");
        return enter({&element});
    }
    if (element.getName() == u"namespace") {
        if (current().owner)
            return runtimeError(u"INVALID START DETECTED FOR A \"NAMESPACE\" ELEMENT");
        return enterNamespace(element);
    }
    if (isOwner(element))
        return visitOwner(element);
    if (isMember(element))
        return visitMember(element);
    return runtimeError(u"UNDEFINED REFERENCES COMPLEX ELEMENT NAME");
}

bool ReferencesWalk::visitEmpty(const XMLElementEmpty& element)
{
    static constexpr EntryKind kinds[] = {
        {VClassType::Class, u"MISSING NAME ATTRIBUTE FOR A \"CLASS\" ELEMENT",
         u"UNABLE TO RESOLVE THE NAME ATTRIBUTE FOR A \"CLASS\" ELEMENT",
         u"MISSING CLASS ID ATTRIBUTE FOR A \"CLASS\" ELEMENT"},
        {VClassType::Interface, u"MISSING NAME ATTRIBUTE FOR AN \"INTERFACE\" ELEMENT",
         u"UNABLE TO RESOLVE THE NAME ATTRIBUTE FOR AN \"INTERFACE\" ELEMENT",
         u"MISSING CLASS ID ATTRIBUTE FOR AN \"INTERFACE\" ELEMENT"},
        {VClassType::Primitive, u"MISSING NAME ATTRIBUTE FOR A \"PRIMITIVE\" ELEMENT",
         u"UNABLE TO RESOLVE THE NAME ATTRIBUTE FOR A \"PRIMITIVE\" ELEMENT",
         u"MISSING CLASS ID ATTRIBUTE FOR A \"PRIMITIVE\" ELEMENT"},
    };
    for (const EntryKind& kind : kinds)
        if (element.getName() == VBaseClass::classTypeName(kind.type))
            return pass_ == Pass::Members || visitEntry(element, kind);
    if (isMember(element))
        return visitMember(element);
    return runtimeError(u"UNIDENTIFIED EMPTY ELEMENT NAME");
}

bool ReferencesWalk::visitOwner(const XMLElementComplex& element)
{
    // Classes can't be nested in the section. The check takes effect in the pass over the members,
    // since the other never sets an owner.
    if (current().owner)
        return runtimeError(u"INVALID START DETECTED FOR A \"CLASS\" ELEMENT");
    const std::u16string* name = element.getAttribute(u"name");
    if (!name)
        return runtimeError(u"MISSING CLASS NAME ATTRIBUTE");
    VBaseClass* owner = resolve(*name, VClassType::Class);
    if (!owner)
        return runtimeError(u"UNRESOLVED CLASS NAME IN CLASS REFERENCES");
    return pass_ == Pass::Classes ? registerClassId(element, *owner) : enter({&element, current().ns, owner});
}

bool ReferencesWalk::visitEntry(const XMLElementEmpty& element, const EntryKind& kind)
{
    // A primitive has to stand inside a namespace, while a class or an interface may also stand
    // directly in the section.
    if (kind.type == VClassType::Primitive && !current().ns)
        return runtimeError(u"INVALID CONTEXT DETECTED FOR A \"PRIMITIVE\" ELEMENT");
    const std::u16string* name = element.getAttribute(u"name");
    if (!name)
        return runtimeError(kind.ifUnnamed);
    VBaseClass* descriptor = resolve(*name, kind.type);
    if (!descriptor)
        return runtimeError(kind.ifUnresolved);
    // Checked ahead of registerClassId() so that the message can name the kind of the entry.
    if (!element.getAttribute(u"classId"))
        return runtimeErrors(kind.ifUnindexed, u"ERROR ENCOUNTERED WHILE INDEXING XML CLASS ID ATTRIBUTE");
    return registerClassId(element, *descriptor);
}

bool ReferencesWalk::visitMember(const XMLElementBase& element)
{
    // Null outside a class element and throughout the pass over the classes. A member that the
    // first pass meets is therefore refused, while those inside a class stay hidden from it.
    const VBaseClass* owner = current().owner;
    if (element.getName() == u"method") {
        if (!owner)
            return runtimeError(u"INVALID CONTEXT DETECTED FOR A \"METHOD\" ELEMENT");
        return resolveMethod(indexes_, *owner, element);
    }
    if (!owner || !owner->asClass())
        return runtimeError(u"INVALID CONTEXT DETECTED FOR AN \"ATTRIBUTE\" ELEMENT");
    return resolveAttribute(indexes_, *owner->asClass(), element);
}

} // namespace velt
