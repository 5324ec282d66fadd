/*
 * Tests an object's class against a class or interface and gives back a reference with the offset
 * that fits it.
 */
#include "vm/interpreter/Conformance.h"

#include "velt/Text.h"

namespace velt {

std::optional<Reference> conformTo(Reference reference, const VInterface& type)
{
    VObject* object = reference.object();
    // A match in the class chain drops whatever interface offset the reference came with.
    if (!object || isInClassChain(*object->getClass(), type.classId()))
        return Reference(object);
    if (type.asClass() || !object->getClass()->inheritsFrom(type.classId()))
        return std::nullopt;
    // Only an interface that the object's class inherits from gets here, so the offset exists.
    return Reference(object, object->getClass()->interfaceOffset(type.classId()));
}

Reference conformed(Reference reference, const VInterface& type)
{
    if (const std::optional<Reference> checked = conformTo(reference, type))
        return *checked;
    // The object can't be null here, since null conforms to everything.
    throw VRuntimeException(concatStrings(u"AN OBJECT OF CLASS '", reference.object()->getClass()->name(),
                                          u"' IS USED AS '", type.name(), u"'"));
}

bool haveSameRepresentation(u32 firstClassId, u32 secondClassId)
{
    return firstClassId == secondClassId || (operandTypeOf(firstClassId) == VOperandType::Reference &&
                                             operandTypeOf(secondClassId) == VOperandType::Reference);
}

} // namespace velt
