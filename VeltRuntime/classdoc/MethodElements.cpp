/*
 * Writes methods as elements and reads them back, both those that a document defines and those
 * that its bytecode only refers to. Reading gathers everything in a MethodDeclaration first, so
 * nothing is added or looked up until the whole element has been understood. Code follows in a
 * second step: readMethodElement enters the method in the index map and records its element, and
 * readMethodCode later parses the bytecode found there. resolveMethod shares the parsing, but
 * compares the declaration with a method that its owner already has.
 */
#include "classdoc/MethodElements.h"

#include "classdoc/BytecodeText.h"
#include "classdoc/CodeNotes.h"
#include "classdoc/Elements.h"
#include "classdoc/ExHandlerElements.h"
#include "classdoc/ParameterElements.h"
#include "classdoc/SwitchMapElements.h"
#include "classdoc/TypeElements.h"

namespace velt {
namespace {

/// Everything that a "method" element says, but its code.
struct MethodDeclaration {
    // Used as a key it is cut to its low 16 bits.
    u32 index = 0;
    // This default and the next apply when the attributes are left out: such a method is a private
    // instance method.
    VAccess access = VAccess::Private;
    VMethodUsage usage = VMethodUsage::Instance;
    // A view into the element's attribute, so the element must outlive the declaration.
    std::u16string_view name;
    TypePtr returnType;
    VParamList parameters;
    VSwitchMaps switchMaps;
    VExHandlerMaps handlerMaps;
    // Tells only that the element "bytecode" is there. Its text is read later, by readMethodCode.
    bool hasBytecode = false;
    u32 frameSize = 0;
    u32 frameRefs = 0;
};

// A definition reads its switch and handler maps. A reference ignores them, so even malformed ones
// don't make it fail.
enum class Maps { Read, Ignore };

std::optional<VMethodUsage> usageFromName(std::u16string_view name)
{
    using enum VMethodUsage;
    for (const VMethodUsage usage : {Abstract, Virtual, Constructor, Instance, Static})
        if (usageName(usage) == name)
            return usage;
    return std::nullopt;
}

/// An attribute that is missing leaves the value as it is. False when `parse` refuses the attribute's text.
template <class Value, class Parse>
bool readOptional(const XMLElementBase& element, std::u16string_view name, Parse parse, Value& value)
{
    const std::u16string* text = element.getAttribute(name);
    // A missing attribute counts as parsed with the present value, so the optional is empty only
    // when the text was refused. With a frame size of 0, the text "20" gives 32 and true, while
    // "xyz" leaves 0 and gives false.
    const std::optional<Value> parsed = text ? parse(*text) : value;
    value = parsed.value_or(value);
    return parsed.has_value();
}

bool readHeading(const XMLElementBase& element, MethodDeclaration& method)
{
    // Tested on its own, because readOptional would accept a missing attribute and leave the index
    // at 0, which is a valid index.
    if (!element.getAttribute(u"methodId"))
        return runtimeError(u"MISSING METHOD ID ATTRIBUTE");
    if (!readOptional(element, u"methodId", parseHex, method.index))
        return runtimeError(u"INVALID HEXADECIMAL STRING FOR METHOD ID ATTRIBUTE");
    if (!readOptional(element, u"access", accessFromName, method.access))
        return runtimeError(u"INVALID METHOD ACCESS ATTRIBUTE VALUE");
    if (!readOptional(element, u"usage", usageFromName, method.usage))
        return runtimeError(u"INVALID METHOD USAGE ATTRIBUTE VALUE");
    const std::u16string* name = element.getAttribute(u"name");
    if (!name)
        return runtimeError(u"MISSING METHOD NAME ATTRIBUTE");
    method.name = *name;
    return true;
}

bool readChildren(const ClassIndexMap& classes, const XMLElementComplex& element, Maps maps, MethodDeclaration& method)
{
    std::optional<VParamList> parameters = readParamList(classes, element);
    if (!parameters)
        return runtimeError(u"INVALID PARAMETER LIST FOR \"METHOD\" ELEMENT");
    method.parameters = std::move(*parameters);
    if (maps == Maps::Read && !readSwitchMaps(element, method.switchMaps))
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING A METHOD'S SWITCH MAPS");
    if (maps == Maps::Read && !readExHandlers(element, classes, method.handlerMaps))
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING A METHOD'S EXCEPTION HANDLERS");
    const XMLElementBase* bytecode = element.findChild(u"bytecode");
    // readMethodCode calls asData on this child without a test of its own and depends on this one.
    if (bytecode && !bytecode->asData())
        return runtimeErrors(u"INVALID BYTECODE ELEMENT TYPE", u"INVALID BYTECODE ELEMENT ENCOUNTERED");
    method.hasBytecode = bytecode;
    return true;
}

bool readElement(const ClassIndexMap& classes, const XMLElementBase& element, Maps maps, MethodDeclaration& method)
{
    if (!readHeading(element, method))
        return false;
    method.returnType = readReturnType(classes, element);
    // Null means that the type couldn't be read. A void method has a type object too, and a
    // constructor may have no other type.
    if (!method.returnType || (method.usage == VMethodUsage::Constructor && !method.returnType->isVoid()))
        return runtimeError(u"INVALID RETURN TYPE FOR \"METHOD\" ELEMENT");
    // An element that can't hold children has no parameters, maps or code, and its attributes say
    // everything.
    if (element.asComplex() && !readChildren(classes, *element.asComplex(), maps, method))
        return false;
    if (!readOptional(element, u"frameSize", parseHex, method.frameSize))
        return runtimeError(u"INVALID HEXADECIMAL VALUE FOR \"frameSize\" ATTRIBUTE");
    if (!readOptional(element, u"frameRefs", parseHex, method.frameRefs))
        return runtimeError(u"INVALID HEXADECIMAL VALUE FOR \"frameRefs\" ATTRIBUTE");
    return true;
}

// Moves the return type, the parameters and the maps out of the declaration. Afterwards the caller
// can still rely on its index, name and flags, but not on those.
std::unique_ptr<VMethodAbstract> createMethod(VBaseClass& owner, MethodDeclaration& declared)
{
    if (declared.usage == VMethodUsage::Abstract)
        return std::make_unique<VMethodAbstract>(owner, declared.access, declared.usage, std::move(declared.returnType),
                                                 declared.name, std::move(declared.parameters));
    auto method =
        std::make_unique<VMethodBytecode>(owner, declared.access, declared.usage, std::move(declared.returnType),
                                          declared.name, std::move(declared.parameters));
    method->frameSize = declared.frameSize;
    method->frameRefs = declared.frameRefs;
    method->switchMaps = std::move(declared.switchMaps);
    method->handlerMaps = std::move(declared.handlerMaps);
    return method;
}

/// A used method may have been given the index of an own one. It must not be given that method's code as well.
VMethodBytecode* findOwnBytecodeMethod(const IndexMaps& indexes, u16 methodIndex)
{
    // The cast gives null for an unknown index as well as for a method that isn't a bytecode
    // method, such as an abstract one.
    auto* method = dynamic_cast<VMethodBytecode*>(indexes.methods.find(methodIndex));
    return method && &method->owner() == &indexes.ownClass() ? method : nullptr;
}

} // namespace

XMLElementComplex* serialize(const VMethodAbstract& method, DocumentNumbering& numbering, XMLElementComplex& parent)
{
    XMLElementComplex& element = parent.addComplexChild(u"method");
    // Asking for the index also assigns one, so a method that is first met here joins the
    // numbering.
    setHexAttribute(element, u"methodId", numbering.methods.indexOf(&method));
    element.setAttribute(u"access", accessName(method.access()));
    element.setAttribute(u"usage", method.usageName());
    element.setAttribute(u"name", method.name());
    // A compound type needs an element of its own to hold its parts. A void return type leaves
    // nothing in the element.
    if (method.type().isCompound())
        toXML(method.type(), numbering, element.addComplexChild(u"returnType"));
    else if (!method.type().isVoid())
        writeMemberType(method.type(), numbering, element);
    // The element already belongs to the parent, and a null result doesn't take it out again.
    if (!writeParamList(method, numbering, element))
        return runtimeError(u"ERROR ENCOUNTERED WHILE SERIALIZING PARAMETER LIST");
    return &element;
}

bool writeImplementation(const VMethodBytecode& method, std::u16string bytecodeText, DocumentNumbering& numbering,
                         XMLElementComplex& element)
{
    setHexAttribute(element, u"frameSize", method.frameSize);
    setHexAttribute(element, u"frameRefs", method.frameRefs);
    writeSwitchMaps(method.switchMaps, element);
    // Can throw when the maps are nested too deeply, so callers must expect an exception besides
    // the result false.
    writeExHandlers(method.handlerMaps, numbering, element);
    // Without this element readMethodCode leaves the method without code and still succeeds.
    if (!bytecodeText.empty())
        element.addDataChild(u"bytecode", std::move(bytecodeText));
    return writeCodeNotes(method, numbering, element);
}

bool readMethodElement(IndexMaps& indexes, BytecodeElements* bytecodeElements, const XMLElementBase& element)
{
    MethodDeclaration declared;
    // Works on the local declaration alone, so a failure or an exception leaves the class and the
    // index maps as they were.
    if (!reportingExceptions([&] { return readElement(indexes.classes, element, Maps::Read, declared); }))
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING METHOD ELEMENT");
    const bool isAbstract = declared.usage == VMethodUsage::Abstract;
    // Possible only now, when both the parameters and the frame size have been read.
    if (!declared.parameters.checkFrameIndices(isAbstract, static_cast<i32>(declared.frameSize)))
        return runtimeError(u"INVALID PARAMETERS ENCOUNTERED FOR METHOD ELEMENT");

    VInterface& owner = indexes.ownClass();
    if (!owner.addMethod(createMethod(owner, declared)))
        return false;
    // The method just added is the last in the owner's list, which is why this must follow
    // addMethod directly. Both maps cut the index to 16 bits, so 0x10002 lands in entry 2.
    indexes.methods.set(declared.index, *owner.methods().back());
    // Abstract methods without code are finished. Others are recorded even if they have no
    // bytecode element, and an abstract one that does bring code is recorded as well, so that
    // readMethodCode refuses it.
    if (isAbstract && !declared.hasBytecode)
        return true;
    if (!bytecodeElements)
        return runtimeError(u"NULL POINTER TO INDEXED BYTECODE STRINGS MAP");
    (*bytecodeElements)[static_cast<u16>(declared.index)] = &element;
    return true;
}

// Belongs after all members of the document have been entered in the indexes, since the code
// refers to them by index. The recorded elements are plain pointers, so the document must still
// exist.
bool readMethodCode(const IndexMaps& indexes, u16 methodIndex, const XMLElementBase& element)
{
    VMethodBytecode* method = findOwnBytecodeMethod(indexes, methodIndex);
    if (!method)
        return runtimeError(u"NULL POINTER TO A CODED METHOD");
    const XMLElementBase* bytecode = element.asComplex() ? element.asComplex()->findChild(u"bytecode") : nullptr;
    // Having no code is no failure. The code notes are skipped too, because they apply to code
    // that is in place.
    if (!bytecode)
        return true;
    std::optional<CodeVector> code = readBytecodeText(bytecode->asData()->text(), indexes, *method);
    if (!code)
        return runtimeError(u"ERROR ENCOUNTERED WHILE PARSING BYTECODE STRING");
    // Has to come before the notes, which change constants inside this code.
    method->setBytecode(std::move(*code));
    return readCodeNotes(*element.asComplex(), indexes.classes, *method);
}

bool resolveMethod(IndexMaps& indexes, const VBaseClass& owner, const XMLElementBase& element)
{
    MethodDeclaration declared;
    if (!reportingExceptions([&] { return readElement(indexes.classes, element, Maps::Ignore, declared); }))
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING METHOD ELEMENT");
    // A reference may say only how the method is declared. An explicit frame size of 0 passes,
    // because it can't be told from a missing one.
    if (declared.hasBytecode || declared.frameSize != 0 || declared.frameRefs != 0)
        return runtimeError(u"IMPLEMENTATION PROPERTIES ENCOUNTERED IN REFERENCED METHOD ELEMENT");
    // The search goes by name and parameters. Usage and access are compared afterwards, so a
    // method that is now declared differently doesn't count as the one the document means.
    VMethodAbstract* method = owner.findMethod(declared.name, declared.parameters);
    if (!method || method->usage() != declared.usage || method->access() != declared.access)
        return runtimeError(u"UNRESOLVED \"METHOD\" ELEMENT REFERENCED");
    // The return type plays no part in the search, so a difference shows only here.
    if (method->type().notEquals(*declared.returnType))
        return runtimeError(u"DOCUMENT'S METHOD RETURN TYPE DOES NOT MATCH THE RUNTIME");
    // The index leads to the owner's existing method, and the declaration read from the document
    // is dropped.
    indexes.methods.set(declared.index, *method);
    return true;
}

} // namespace velt
