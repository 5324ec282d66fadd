// The operations through which a native library declares classes, and asks about them.
#include "vm/host/VLibManager.h"

#include "model/VClassRegistry.h"
#include "model/VNamespace.h"

#include <cstdarg>

namespace velt {
namespace {

VParamList takeParameters(u32 count, std::va_list pairs)
{
    VParamList parameters;
    for (u32 i = 0; i < count; ++i) {
        const char16_t* name = va_arg(pairs, const char16_t*);
        parameters.add(name, TypePtr(va_arg(pairs, VType*)));
    }
    parameters.assignFrameIndices();
    return parameters;
}

// Only the variadic function itself can open and close its arguments, so this can't be a function.
#define VELT_TAKE_PARAMETERS(parameters, count)                                                                        \
    std::va_list pairs;                                                                                                \
    va_start(pairs, count);                                                                                            \
    VParamList parameters = takeParameters(count, pairs);                                                              \
    va_end(pairs)

VAttribute* addAttribute(VClass& cls, VAccess access, u32 typeClassId, const char16_t* name, VeltAttributeType kind)
{
    return cls.addAttribute(std::make_unique<VAttribute>(cls, access, makeType(typeClassId), name, kind));
}

} // namespace

VNamespace* VLibManager::createChildNamespace(VNamespace* parent, const char16_t* name)
{
    return &parent->createChildNamespace(name);
}

VNamespace* VLibManager::findGlobalNamespace(const char16_t* name)
{
    return velt::findGlobalNamespace(name);
}

VNamespace* VLibManager::findChildNamespace(VNamespace* parent, const char16_t* name)
{
    return parent->findChildNamespace(name);
}

VClass* VLibManager::createClass(VNamespace* ns, const char16_t* name, u32 parentClassId, VObjectFactory factory)
{
    return VClassRegistry::createLibraryClass(ns, name, parentClassId, factory);
}

VInterface* VLibManager::createInterface(VNamespace* ns, const char16_t* name, bool isLibrary)
{
    return &VClassRegistry::createInterface(ns, name, isLibrary);
}

VAttribute* VLibManager::addInstanceAttribute(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name)
{
    return addAttribute(*cls, access, typeClassId, name, VeltAttributeType::Instance);
}

VAttribute* VLibManager::addInstanceConstant(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name)
{
    return cls->addInstanceConstant(access, typeClassId, name);
}

VAttribute* VLibManager::addStaticAttribute(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name)
{
    return addAttribute(*cls, access, typeClassId, name, VeltAttributeType::Static);
}

VAttribute* VLibManager::addStaticConstant(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name)
{
    return cls->addStaticConstant(access, typeClassId, name);
}

bool VLibManager::addConstructor(VClass* cls, VAccess access, VNativeInstanceVoidMethod function, u32 count, ...)
{
    VELT_TAKE_PARAMETERS(parameters, count);
    return cls->addLibraryConstructor(access, function, std::move(parameters));
}

bool VLibManager::addAbstractMethod(VInterface* owner, VAccess access, VType* returnType, const char16_t* name,
                                    u32 count, ...)
{
    VELT_TAKE_PARAMETERS(parameters, count);
    return owner->addAbstractMethod(access, TypePtr(returnType), name, std::move(parameters));
}

bool VLibManager::addInstanceMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                                    VNativeInstanceMethod function, u32 count, ...)
{
    VELT_TAKE_PARAMETERS(parameters, count);
    return cls->addLibraryMethod(access, TypePtr(returnType), name, function, std::move(parameters));
}

bool VLibManager::addInstanceVoidMethod(VClass* cls, VAccess access, const char16_t* name,
                                        VNativeInstanceVoidMethod function, u32 count, ...)
{
    VELT_TAKE_PARAMETERS(parameters, count);
    return cls->addLibraryVoidMethod(access, name, function, std::move(parameters));
}

bool VLibManager::addStaticMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                                  VNativeStaticMethod function, u32 count, ...)
{
    VELT_TAKE_PARAMETERS(parameters, count);
    return cls->addLibraryStaticMethod(access, TypePtr(returnType), name, function, std::move(parameters));
}

bool VLibManager::addStaticVoidMethod(VClass* cls, VAccess access, const char16_t* name,
                                      VNativeStaticVoidMethod function, u32 count, ...)
{
    VELT_TAKE_PARAMETERS(parameters, count);
    return cls->addLibraryStaticVoidMethod(access, name, function, std::move(parameters));
}

bool VLibManager::addVirtualMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                                   VNativeInstanceMethod function, u32 count, ...)
{
    VELT_TAKE_PARAMETERS(parameters, count);
    return cls->addLibraryVirtualMethod(access, TypePtr(returnType), name, function, std::move(parameters));
}

bool VLibManager::addVirtualVoidMethod(VClass* cls, VAccess access, const char16_t* name,
                                       VNativeInstanceVoidMethod function, u32 count, ...)
{
    VELT_TAKE_PARAMETERS(parameters, count);
    return cls->addLibraryVirtualVoidMethod(access, name, function, std::move(parameters));
}

VType* VLibManager::newType(u32 classId)
{
    return new VType(classId);
}

VType* VLibManager::newVoidType()
{
    return newType(coreClasses::voidId);
}

VTypeArray* VLibManager::newArrayTypeOf(VType* element)
{
    return new VTypeArray(TypePtr(element));
}

VTypeArray* VLibManager::newArrayType(u32 elementClassId)
{
    return newArrayTypeOf(newType(elementClassId));
}

VTypeMethodRef* VLibManager::newMethodRefType(VType* returnType, u32 count, ...)
{
    VTypeList parameterTypes;
    std::va_list types;
    va_start(types, count);
    for (u32 i = 0; i < count; ++i)
        parameterTypes.add(TypePtr(va_arg(types, VType*)));
    va_end(types);
    return new VTypeMethodRef(TypePtr(returnType), coreClasses::voidId, std::move(parameterTypes));
}

bool VLibManager::findClassId(const char16_t* name, u32* classId)
{
    const VBaseClass* descriptor = findClassByQualifiedName(name);
    if (descriptor)
        *classId = descriptor->classId();
    return descriptor != nullptr;
}

VClass* VLibManager::findClass(const char16_t* name)
{
    VBaseClass* descriptor = findClassByQualifiedName(name);
    return descriptor ? descriptor->asClass() : nullptr;
}

VClass* VLibManager::getClass(u32 classId)
{
    return VClassRegistry::at(classId).asClass();
}

u32 VLibManager::classIdOfBase(VBaseClass* descriptor)
{
    return descriptor->classId();
}

u32 VLibManager::classIdOfInterface(VInterface* descriptor)
{
    return descriptor->classId();
}

u32 VLibManager::classIdOfClass(VClass* descriptor)
{
    return descriptor->classId();
}

u32 VLibManager::valueSizeOf(u32 classId)
{
    return VClassRegistry::at(classId).getValueSize();
}

const char16_t* VLibManager::classNameOf(u32 classId)
{
    return VClassRegistry::at(classId).name().c_str();
}

u32 VLibManager::instanceDataSize(VClass* cls)
{
    return cls->instanceDataSize();
}

bool VLibManager::instanceDataSizeOf(u32 classId, u32* size)
{
    const VClass* cls = getClass(classId);
    if (cls)
        *size = cls->instanceDataSize();
    return cls != nullptr;
}

u32 VLibManager::referenceAttributeCount(VClass* cls)
{
    return static_cast<u32>(cls->referenceAttributes().size());
}

VAttribute* VLibManager::referenceAttributeAt(VClass* cls, u32 index)
{
    return cls->referenceAttributes()[index];
}

u32 VLibManager::attributeOffset(VAttribute* attribute)
{
    return attribute->offset();
}

bool VLibManager::isChildAttribute(VAttribute* attribute)
{
    return attribute->kind() == VeltAttributeType::Child;
}

bool VLibManager::isChildAttributeAt(VClass* cls, u32 index)
{
    return isChildAttribute(referenceAttributeAt(cls, index));
}

bool VLibManager::checkStaticAttribute(VAttribute* attribute, u32 size)
{
    if (!attribute->isStatic())
        return runtimeError(u"ATTRIBUTE IS NOT STATIC");
    if (attribute->type().storageKind() != VStorageKind::Value)
        return runtimeError(u"ATTRIBUTE IS NOT PRIMITIVE");
    if (attribute->type().getValueSize() != size)
        return runtimeError(u"INCORRECT MEMORY SIZE");
    return true;
}

const Methods* VLibManager::methodTableOf(VClass* cls)
{
    return &cls->vTable();
}

} // namespace velt
