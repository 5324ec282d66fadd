#include "classdoc/CodeNotes.h"

#include "classdoc/Elements.h"
#include "classdoc/TypeElements.h"

#include <algorithm>

namespace velt {
namespace {

/// Tells an OP_PUSH_U32 from an operand byte that has the same value.
class ConstantPushes {
public:
    explicit ConstantPushes(const CodeVector& code)
    {
        for (u32 offset = 0, next = 1; offset < code.size() && skipOperands(code, code[offset], next); offset = next++)
            if (code[offset] == OP_PUSH_U32)
                offsets_.push_back(offset);
    }

    bool contains(u32 offset) const { return std::ranges::binary_search(offsets_, offset); }

private:
    std::vector<u32> offsets_;
};

bool writeTypeConstants(const VMethodBytecode& method, DocumentNumbering& numbering, XMLElementComplex& parent)
{
    const ConstantPushes pushes(method.code());
    for (const u32 offset : method.typeConstants) {
        if (!pushes.contains(offset))
            return runtimeError(u"INVALID OFFSET FOR A TYPE CONSTANT");
        XMLElementEmpty& element = parent.addEmptyChild(u"typeConstant");
        setHexAttribute(element, u"offset", offset);
        setHexAttribute(element, u"classId", numbering.getClassRefIndex(load<u32>(&method.code()[offset + 1])));
    }
    return true;
}

void writeLocalTypes(const VMethodBytecode& method, DocumentNumbering& numbering, XMLElementComplex& parent)
{
    for (const LocalType& local : method.localTypes) {
        XMLElementComplex& element = parent.addComplexChild(u"local");
        setHexAttribute(element, u"frameIndex", local.frameIndex);
        toXML(*local.type, numbering, element);
    }
}

bool readTypeConstants(const XMLElementComplex& parent, const ClassIndexMap& classes, VMethodBytecode& method)
{
    CodeVector code = method.code();
    const ConstantPushes pushes(code);
    for (const auto& child : parent.children()) {
        const XMLElementEmpty* element = child->asEmpty();
        if (!element || element->getName() != u"typeConstant" || !element->getAttribute(u"classId"))
            return runtimeError(u"INVALID \"typeConstant\" ELEMENT");
        const std::optional<u32> offset = getHexAttribute(*element, u"offset");
        if (!offset || !pushes.contains(*offset))
            return runtimeError(u"INVALID OFFSET FOR A TYPE CONSTANT");
        const TypePtr type = readClassIdType(classes, *element->getAttribute(u"classId"));
        if (!type)
            return false;
        store(&code[*offset + 1], type->classId());
        method.typeConstants.push_back(*offset);
    }
    method.setBytecode(std::move(code));
    return true;
}

bool readLocalType(const XMLNode& node, const ClassIndexMap& classes, VMethodBytecode& method)
{
    const auto children = childrenOf(&node);
    if (node.getName() != u"local" || children.size() != 1 || !children.front()->asElement())
        return runtimeError(u"INVALID \"local\" ELEMENT");
    const std::optional<u32> frameIndex = getHexAttribute(*node.asElement(), u"frameIndex");
    TypePtr type = readTypeElement(classes, *children.front()->asElement());
    if (!frameIndex || !type || u64{*frameIndex} + type->getValueSize() > method.frameSize)
        return runtimeError(u"INVALID \"local\" ELEMENT");
    method.localTypes.push_back({*frameIndex, std::move(type)});
    return true;
}

} // namespace

bool writeCodeNotes(const VMethodBytecode& method, DocumentNumbering& numbering, XMLElementComplex& methodElement)
{
    if (!method.typeConstants.empty() &&
        !writeTypeConstants(method, numbering, methodElement.addComplexChild(u"typeConstants")))
        return false;
    if (!method.localTypes.empty())
        writeLocalTypes(method, numbering, methodElement.addComplexChild(u"localTypes"));
    return true;
}

bool readCodeNotes(const XMLElementComplex& methodElement, const ClassIndexMap& classes, VMethodBytecode& method)
{
    const XMLElementComplex* typeConstants = methodElement.findComplexChild(u"typeConstants");
    if (typeConstants && !readTypeConstants(*typeConstants, classes, method))
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING A METHOD'S TYPE CONSTANTS");
    for (const auto& child : childrenOf(methodElement.findComplexChild(u"localTypes")))
        if (!reportingExceptions([&] { return readLocalType(*child, classes, method); }))
            return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING A METHOD'S LOCAL TYPES");
    return true;
}

} // namespace velt
