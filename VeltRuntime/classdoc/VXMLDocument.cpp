/*
 * Lays out the sections of a class document for writing and finds the same sections by name in a
 * parsed one. The writing constructors put the header first and then add an empty section for what
 * the descriptor has, which the caller fills through the section pointers. Those pointers lead
 * into the tree that the base document owns.
 */
#include "classdoc/VXMLDocument.h"

#include "model/CoreClasses.h"
#include "model/VNamespace.h"
#include "velt/Diagnostics.h"

namespace velt {
namespace {

constexpr std::u16string_view formatVersion = u"0.9.0.0";
constexpr std::u16string_view classRoot = u"veltClass";
constexpr std::u16string_view interfaceRoot = u"veltInterface";

} // namespace

VXMLDocInterface::VXMLDocInterface(const VInterface& descriptor)
{
    writeHeader(descriptor);
    if (!storedParents(descriptor).empty())
        parents = &root()->addComplexChild(u"parents");
    // Added even if nothing will be referenced, because insertAfterReferences() needs it as its
    // anchor. dropEmptyReferences() takes an unused one out again.
    references = &root()->addComplexChild(u"references");
    if (!descriptor.methods().empty())
        methods = &root()->addComplexChild(u"methods");
}

VXMLDocInterface::VXMLDocInterface(XMLDocument&& parsed)
    : XMLDocument(std::move(parsed)), parents(root()->findComplexChild(u"parents")),
      references(root()->findComplexChild(u"references")), methods(root()->findComplexChild(u"methods"))
{
    // className() dereferences the name element without a test, so no document may get past here
    // without one.
    if (!root()->findNameData())
        throw VRuntimeException(u"MISSING CLASS NAME XML ELEMENT");
}

void VXMLDocInterface::writeHeader(const VInterface& descriptor)
{
    addDeclaration().setAttribute(u"version", u"1.0");
    addRoot(descriptor.asClass() ? classRoot : interfaceRoot).setAttribute(u"version", formatVersion);
    root()->addDataChild(u"name", descriptor.name());
    if (const VNamespace* ns = descriptor.getNamespace())
        root()->addDataChild(u"namespace", ns->fullName());
}

DocumentKind VXMLDocInterface::getDocumentKind(const XMLDocument& document)
{
    const std::u16string_view name = document.root() ? document.root()->getName() : u"";
    if (name == classRoot)
        return DocumentKind::Class;
    return name == interfaceRoot ? DocumentKind::Interface : DocumentKind::Unknown;
}

void VXMLDocInterface::dropEmptyReferences()
{
    // A comment counts as a child too, so a section that holds just a comment stays. Sections
    // can't be inserted after a removal, since their anchor is gone.
    if (!references->children().empty())
        return;
    root()->removeChild(*references);
    references = nullptr;
}

VXMLDocClass::VXMLDocClass(const VClass& descriptor) : VXMLDocInterface(descriptor)
{
    // Both insertions land directly behind the references, so the later one comes first:
    // references, stringPool, attributes, methods.
    if (!descriptor.instanceAttributes().empty() || !descriptor.staticAttributes().empty())
        attributes = insertAfterReferences(u"attributes");
    if (!descriptor.stringPool().empty())
        stringPool = insertAfterReferences(u"stringPool");
}

VXMLDocClass::VXMLDocClass(XMLDocument&& parsed)
    : VXMLDocInterface(std::move(parsed)), stringPool(root()->findComplexChild(u"stringPool")),
      attributes(root()->findComplexChild(u"attributes"))
{
}

std::vector<const VInterface*> storedParents(const VInterface& descriptor)
{
    std::vector<const VInterface*> parents;
    descriptor.forEachParent([&](const VInterface& parent) {
        // Left out here because VXMLParserInterface::parseParents() gives a class without a parent
        // class this one by default.
        if (parent.classId() != coreClasses::Object)
            parents.push_back(&parent);
    });
    return parents;
}

} // namespace velt
