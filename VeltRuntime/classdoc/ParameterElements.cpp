/*
 * Writes and reads the parameter list of a method. Parameters of a bytecode method become
 * "parameter" elements with a type and a frame index, while other methods list the bare types. The
 * reader tells the two forms apart by the element's name alone, without regard to the kind of
 * method, so a list may even mix them.
 */
#include "classdoc/ParameterElements.h"

#include "classdoc/Elements.h"
#include "classdoc/TypeElements.h"

namespace velt {
namespace {

bool serialize(const VParameter& parameter, DocumentNumbering& numbering, XMLElementComplex& paramList)
{
    // Stopped before the cast to unsigned below, which would turn -1 into 4294967295.
    if (parameter.frameIndex < 0)
        return runtimeError(u"INVALID NEGATIVE FRAME INDEX FOR PARAMETER");
    XMLElementComplex& element = paramList.addComplexChild(u"parameter");
    writeMemberType(*parameter.type, numbering, element);
    setHexAttribute(element, u"frameIndex", static_cast<u32>(parameter.frameIndex));
    return true;
}

TypePtr readParameterChildType(const ClassIndexMap& classes, const XMLElementComplex& element)
{
    const XMLElementBase* child =
        getOnlyChild(element, u"MISSING TYPE CHILD ELEMENT FOR PARAMETER", u"MORE THAN ONE CHILD NODE FOR PARAMETER",
                     u"NULL CHILD TYPE ELEMENT FOR PARAMETER");
    // getOnlyChild has already printed what was wrong with the children.
    if (!child)
        return nullptr;
    if (TypePtr type = readTypeElement(classes, *child))
        return type;
    return runtimeError(u"INVALID CHILD TYPE ELEMENT FOR PARAMETER");
}

TypePtr readParameterType(const ClassIndexMap& classes, const XMLElementBase& element)
{
    // The attribute decides where the type is. With "classId" the element must be empty, so a type
    // can't be given twice. Without it the type is the one child.
    if (const std::u16string* classId = element.getAttribute(u"classId")) {
        if (!element.asEmpty())
            return runtimeError(u"INVALID ELEMENT TYPE FOR A \"parameter\" ELEMENT");
        if (TypePtr type = readClassIdType(classes, *classId))
            return type;
        return runtimeError(u"INVALID \"classId\" ATTRIBUTE FOR A \"parameter\" ELEMENT");
    }
    if (!element.asComplex())
        return runtimeError(u"INVALID TYPE OF PARAMETER ELEMENT");
    return readParameterChildType(classes, *element.asComplex());
}

std::optional<VParameter> readParameterElement(const ClassIndexMap& classes, const XMLElementBase& element)
{
    // Any other name is taken for that of a type, and it is left to readTypeElement to refuse it.
    const bool isBareType = element.getName() != u"parameter";
    VParameter parameter;
    parameter.type = isBareType ? readTypeElement(classes, element) : readParameterType(classes, element);
    if (!parameter.type)
        return runtimeError(isBareType ? u"INVALID PARAMETER ELEMENT" : u"INVALID PARAMETER TYPE DEFINITION");
    // A parameter without the attribute keeps the frame index that a new VParameter has.
    if (isBareType || !element.getAttribute(u"frameIndex"))
        return parameter;
    // The attribute is known to exist here, so an empty result can only mean malformed text.
    const std::optional<u32> frameIndex = getHexAttribute(element, u"frameIndex");
    if (!frameIndex)
        return runtimeError(u"INVALID HEXADECIMAL STRING FOR \"frameIndex\" ATTRIBUTE");
    // Whether the index fits the frame can't be told yet, because readElement reads the frame size
    // after the parameters. readMethodElement checks them together.
    parameter.frameIndex = static_cast<i32>(*frameIndex);
    return parameter;
}

} // namespace

bool writeParamList(const VMethodAbstract& method, DocumentNumbering& numbering, XMLElementComplex& methodElement)
{
    // Nothing is lost by leaving the list out, since readParamList gives an empty list when the
    // element is missing.
    if (method.parameters().empty())
        return true;
    XMLElementComplex& paramList = methodElement.addComplexChild(u"paramList");
    for (const VParameter& parameter : method.parameters()) {
        // Bare types carry no frame index, so a negative one is an error only for a bytecode
        // method.
        if (method.getImplementationType() != VMethodImplementation::Bytecode)
            toXML(*parameter.type, numbering, paramList);
        else if (!serialize(parameter, numbering, paramList))
            return runtimeError(u"ERROR ENCOUNTERED WHILE SERIALIZING PARAMETER");
    }
    return true;
}

std::optional<VParamList> readParamList(const ClassIndexMap& classes, const XMLElementComplex& methodElement)
{
    VParamList parameters;
    const XMLElementBase* paramList = methodElement.findChild(u"paramList");
    if (!paramList)
        return parameters;
    if (!paramList->asComplex())
        return runtimeError(u"INVALID PARAMETERS ELEMENT TYPE");
    for (const auto& child : paramList->asComplex()->children()) {
        // A comment in the list is refused like any other node that isn't an element.
        if (!child->asElement())
            return runtimeError(u"INVALID TYPE ELEMENT FOR PARAMETER LIST");
        std::optional<VParameter> parameter = readParameterElement(classes, *child->asElement());
        if (!parameter)
            return runtimeError(u"UNABLE TO DESERIALIZE PARAMETER ELEMENT");
        // The document's order becomes the order of the parameters, and resolveMethod searches for
        // a method with this list.
        parameters.append(std::move(*parameter));
    }
    return parameters;
}

} // namespace velt
