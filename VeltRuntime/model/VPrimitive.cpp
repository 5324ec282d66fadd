/*
 * Admits a method to a primitive only when its signature is new there, it is an instance method
 * and an opcode implements it.
 */
#include "model/VPrimitive.h"

namespace velt {

bool VPrimitive::addMethod(std::unique_ptr<VMethodAbstract> method)
{
    if (findMethod(method->name(), method->parameters()))
        return runtimeError(u"METHOD SIGNATURE ALREADY DEFINED IN SAME PRIMITIVE");
    if (method->usage() != VMethodUsage::Instance)
        return runtimeError(u"PRIMITIVES CAN ONLY HAVE INSTANCE METHODS");
    if (method->getImplementationType() != VMethodImplementation::Opcode)
        return runtimeError(u"INVALID IMPLEMENTATION TYPE OF METHOD");
    return acceptMethod(std::move(method));
}

Methods VPrimitive::findMethodsWithArgument(std::u16string_view name, const CallArgument& argument) const
{
    // The span of length 1 points at the caller's argument, so nothing is copied.
    return findMethods(name, {&argument, 1});
}

} // namespace velt
