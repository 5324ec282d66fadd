#include "corelib/Members.h"

#include <cassert>

namespace velt {

VParamList Members::parametersOf(ParameterNames names, Signature signature)
{
    assert(names.size() + 1 == signature.size());
    VParamList parameters;
    for (const Name name : names)
        parameters.add(name, signature[parameters.size() + 1]());
    return parameters;
}

bool Members::addConstructor(VNativeInstanceVoidMethod native, ParameterNames names, Signature signature)
{
    return class_.addLibraryConstructor(VAccess::Public, native, parametersOf(names, signature));
}

bool Members::add(Name name, VNativeInstanceMethod native, ParameterNames names, Signature signature)
{
    return class_.addLibraryMethod(VAccess::Public, signature[0](), name, native, parametersOf(names, signature));
}

bool Members::add(Name name, VNativeInstanceVoidMethod native, ParameterNames names, Signature signature)
{
    return class_.addLibraryVoidMethod(VAccess::Public, name, native, parametersOf(names, signature));
}

bool Members::add(Name name, VNativeStaticMethod native, ParameterNames names, Signature signature)
{
    return class_.addLibraryStaticMethod(VAccess::Public, signature[0](), name, native, parametersOf(names, signature));
}

bool Members::add(Name name, VNativeStaticVoidMethod native, ParameterNames names, Signature signature)
{
    return class_.addLibraryStaticVoidMethod(VAccess::Public, name, native, parametersOf(names, signature));
}

bool Members::addVirtual(Name name, VNativeInstanceMethod native, ParameterNames names, Signature signature)
{
    return class_.addLibraryVirtualMethod(VAccess::Public, signature[0](), name, native,
                                          parametersOf(names, signature));
}

bool Members::addOperator(Name token, VNativeInstanceMethod native, Signature signature)
{
    const u32 result = signature[0]()->classId();
    if (signature.size() == 1)
        return class_.addLibraryUnaryOperator(result, token, native);
    return class_.addLibraryBinaryOperator(result, token, signature[1]()->classId(), native);
}

void Members::inPlace(bool added, Handler handler)
{
    if (added)
        static_cast<VMethodLibrary&>(*class_.methods().back()).setInPlaceHandler(handler);
}

} // namespace velt
