// The operations through which the core library and native libraries declare their members.

#include "model/VClassRegistry.h"
#include "velt/Text.h"

namespace velt {
namespace {

std::u16string operatorName(std::u16string_view token)
{
    return concatStrings(u"operator", token);
}

VParamList rightOperand(u32 classId)
{
    VParamList parameters;
    parameters.add(u"rightOperand", makeType(classId));
    return parameters;
}

template <class Base, class Callback>
bool addNative(VClass& owner, VAccess access, VMethodUsage usage, TypePtr returnType, std::u16string_view name,
               Callback callback, VParamList parameters)
{
    if (usage == VMethodUsage::Virtual && access == VAccess::Private)
        return runtimeError(u"VIRTUAL METHODS CANNOT BE PRIVATE");
    return owner.addMethod(std::make_unique<VMethodLibraryOf<Base, Callback>>(
        owner, access, usage, std::move(returnType), name, std::move(parameters), callback));
}

template <class Callback>
bool addValueNative(VClass& owner, VAccess access, VMethodUsage usage, TypePtr returnType, std::u16string_view name,
                    Callback callback, VParamList parameters)
{
    if (returnType->isVoid())
        return runtimeError(u"INVALID VOID RETURN TYPE");
    return addNative<VMethodLibraryReturnValue>(owner, access, usage, std::move(returnType), name, callback,
                                                std::move(parameters));
}

template <class Callback>
bool addVoidNative(VClass& owner, VAccess access, VMethodUsage usage, std::u16string_view name, Callback callback,
                   VParamList parameters)
{
    return addNative<VMethodLibraryReturnVoid>(owner, access, usage, makeType(coreClasses::voidId), name, callback,
                                               std::move(parameters));
}

VAttribute* addConstant(VClass& owner, VAccess access, u32 typeClassId, std::u16string_view name,
                        VeltAttributeType kind)
{
    return owner.addAttribute(
        std::make_unique<VAttribute>(owner, access, makeType(typeClassId, VConstKind::ConstC), name, kind));
}

} // namespace

VAttribute* VClass::addInstanceConstant(VAccess access, u32 typeClassId, std::u16string_view name)
{
    return addConstant(*this, access, typeClassId, name, VeltAttributeType::Instance);
}

VAttribute* VClass::addStaticConstant(VAccess access, u32 typeClassId, std::u16string_view name)
{
    return addConstant(*this, access, typeClassId, name, VeltAttributeType::Static);
}

bool VClass::addLibraryConstructor(VAccess access, VNativeInstanceVoidMethod callback, VParamList parameters)
{
    return addVoidNative(*this, access, VMethodUsage::Constructor, name(), callback, std::move(parameters));
}

bool VClass::addLibraryMethod(VAccess access, TypePtr returnType, std::u16string_view name,
                              VNativeInstanceMethod callback, VParamList parameters)
{
    return addValueNative(*this, access, VMethodUsage::Instance, std::move(returnType), name, callback,
                          std::move(parameters));
}

bool VClass::addLibraryVoidMethod(VAccess access, std::u16string_view name, VNativeInstanceVoidMethod callback,
                                  VParamList parameters)
{
    return addVoidNative(*this, access, VMethodUsage::Instance, name, callback, std::move(parameters));
}

bool VClass::addLibraryStaticMethod(VAccess access, TypePtr returnType, std::u16string_view name,
                                    VNativeStaticMethod callback, VParamList parameters)
{
    return addValueNative(*this, access, VMethodUsage::Static, std::move(returnType), name, callback,
                          std::move(parameters));
}

bool VClass::addLibraryStaticVoidMethod(VAccess access, std::u16string_view name, VNativeStaticVoidMethod callback,
                                        VParamList parameters)
{
    return addVoidNative(*this, access, VMethodUsage::Static, name, callback, std::move(parameters));
}

bool VClass::addLibraryVirtualMethod(VAccess access, TypePtr returnType, std::u16string_view name,
                                     VNativeInstanceMethod callback, VParamList parameters)
{
    return addValueNative(*this, access, VMethodUsage::Virtual, std::move(returnType), name, callback,
                          std::move(parameters));
}

bool VClass::addLibraryVirtualVoidMethod(VAccess access, std::u16string_view name, VNativeInstanceVoidMethod callback,
                                         VParamList parameters)
{
    return addVoidNative(*this, access, VMethodUsage::Virtual, name, callback, std::move(parameters));
}

bool VClass::addLibraryBinaryOperator(u32 returnClassId, std::u16string_view token, u32 rightClassId,
                                      VNativeInstanceMethod callback)
{
    if (!isBinaryOperator(token))
        return runtimeError(u"INVALID OPERATOR");
    return addLibraryMethod(VAccess::Public, makeType(returnClassId), operatorName(token), callback,
                            rightOperand(rightClassId));
}

bool VClass::addLibraryUnaryOperator(u32 returnClassId, std::u16string_view token, VNativeInstanceMethod callback)
{
    if (!isUnaryOperator(token))
        return runtimeError(u"INVALID OPERATOR");
    return addLibraryMethod(VAccess::Public, makeType(returnClassId), operatorName(token), callback, {});
}

bool VInterface::addAbstractMethod(VAccess access, TypePtr returnType, std::u16string_view name, VParamList parameters)
{
    if (access == VAccess::Private)
        return runtimeError(u"ABSTRACT METHODS CANNOT BE PRIVATE");
    return addMethod(std::make_unique<VMethodAbstract>(*this, access, VMethodUsage::Abstract, std::move(returnType),
                                                       name, std::move(parameters)));
}

bool VPrimitive::addBinaryOperator(std::u16string_view token, u32 rightClassId, u32 resultClassId, VOpcode opcode,
                                   std::optional<u8> secondByte)
{
    if (!isBinaryOperator(token))
        return runtimeError(u"INVALID OPERATOR");
    return addMethod(std::make_unique<VMethodOpcode>(*this, makeType(resultClassId), operatorName(token),
                                                     rightOperand(rightClassId), opcode, secondByte));
}

bool VPrimitive::addUnaryOperator(std::u16string_view token, u32 resultClassId, VOpcode opcode,
                                  std::optional<u8> secondByte)
{
    if (!isUnaryOperator(token))
        return runtimeError(u"INVALID OPERATOR");
    return addMethod(std::make_unique<VMethodOpcode>(*this, makeType(resultClassId), operatorName(token), VParamList(),
                                                     opcode, secondByte));
}

bool VPrimitive::addCastOperator(u32 targetClassId, u8 conversion)
{
    const std::u16string token = concatStrings(u'(', VClassRegistry::at(targetClassId).name(), u')');
    return addMethod(std::make_unique<VMethodOpcode>(*this, makeType(targetClassId), operatorName(token), VParamList(),
                                                     OP_CAST, conversion));
}

} // namespace velt
