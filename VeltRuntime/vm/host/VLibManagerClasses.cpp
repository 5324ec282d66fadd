// The operations through which a native library declares classes, and asks about them.
#include "vm/host/VLibManager.h"

#include "model/VClassRegistry.h"
#include "model/VNamespace.h"
#include "vm/host/SlotGate.h"

#include <cstdarg>

namespace velt {
namespace {

/// A pair with a null name or type makes the list unusable, but every type is taken over all the same.
std::optional<VParamList> takeParameters(u32 count, std::va_list pairs)
{
    VParamList parameters;
    bool isComplete = true;
    for (u32 i = 0; i < count; ++i) {
        // Name and type are read in two statements, because the order of two va_arg calls inside
        // one argument list is not fixed.
        const char16_t* name = va_arg(pairs, const char16_t*);
        // Owned before the pair is judged. With a null name the type is destroyed at the end of
        // this turn, and the loop goes on to the later pairs, whose types would leak if it stopped
        // here.
        TypePtr type(va_arg(pairs, VType*));
        if (name && type)
            parameters.add(name, std::move(type));
        else
            isComplete = false;
    }
    if (!isComplete)
        return std::nullopt;
    // Runs once, after the last add, so that the whole list is there. A count of 0 comes here too
    // and gives an empty list, which is not the same as nullopt.
    parameters.assignFrameIndices();
    return parameters;
}

// Only the variadic function itself can open and close its arguments, so this can't be a function.
#define VELT_TAKE_PARAMETERS(parameters, count)                                                                        \
    std::va_list pairs;                                                                                                \
    va_start(pairs, count);                                                                                            \
    std::optional<VParamList> parameters = takeParameters(count, pairs);                                               \
    va_end(pairs)

} // namespace

VAttribute* VLibManager::addAttribute(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name,
                                      VeltAttributeType kind)
{
    // Needs its name: it keeps a counted call under way up to the closing brace, while an unnamed
    // temporary would end with its own statement, and shutdown could then free the class during
    // the work below.
    const SlotCall call;
    // An id beyond the class table has to stop here, before makeType gets it. With 40 entries, 39
    // is the last that can pass.
    if (!call || !cls || !name || !descriptorAt(typeClassId))
        return nullptr;
    return cls->addAttribute(std::make_unique<VAttribute>(*cls, access, makeType(typeClassId), name, kind));
}

VNamespace* VLibManager::createChildNamespace(VNamespace* parent, const char16_t* name)
{
    const SlotCall call;
    return call && parent && name ? &parent->createChildNamespace(name) : nullptr;
}

VNamespace* VLibManager::findGlobalNamespace(const char16_t* name)
{
    const SlotCall call;
    // Without velt:: the name would mean this member, and the method would call itself.
    return call && name ? velt::findGlobalNamespace(name) : nullptr;
}

VNamespace* VLibManager::findChildNamespace(VNamespace* parent, const char16_t* name)
{
    const SlotCall call;
    return call && parent && name ? parent->findChildNamespace(name) : nullptr;
}

VClass* VLibManager::createClass(VNamespace* ns, const char16_t* name, u32 parentClassId, VObjectFactory factory)
{
    const SlotCall call;
    // ns is handed on as it is: only a null name is refused here, and a null namespace reaches the
    // registry.
    return call && name ? VClassRegistry::createLibraryClass(ns, name, parentClassId, factory) : nullptr;
}

VInterface* VLibManager::createInterface(VNamespace* ns, const char16_t* name, bool isLibrary)
{
    const SlotCall call;
    return call && name ? &VClassRegistry::createInterface(ns, name, isLibrary) : nullptr;
}

VAttribute* VLibManager::addInstanceAttribute(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name)
{
    return addAttribute(cls, access, typeClassId, name, VeltAttributeType::Instance);
}

VAttribute* VLibManager::addInstanceConstant(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name)
{
    const SlotCall call;
    if (!call || !cls || !name || !descriptorAt(typeClassId))
        return nullptr;
    return cls->addInstanceConstant(access, typeClassId, name);
}

VAttribute* VLibManager::addStaticAttribute(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name)
{
    return addAttribute(cls, access, typeClassId, name, VeltAttributeType::Static);
}

VAttribute* VLibManager::addStaticConstant(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name)
{
    const SlotCall call;
    if (!call || !cls || !name || !descriptorAt(typeClassId))
        return nullptr;
    return cls->addStaticConstant(access, typeClassId, name);
}

bool VLibManager::addConstructor(VClass* cls, VAccess access, VNativeInstanceVoidMethod function, u32 count, ...)
{
    const SlotCall call;
    // Comes before the checks, since the types in the list belong to this call even when it is
    // refused. The macro declares pairs and parameters, so it fits only once into a scope, and
    // count must be the last named parameter for va_start.
    VELT_TAKE_PARAMETERS(parameters, count);
    // The tests run from left to right, so parameters is known to hold a list before it is
    // dereferenced and moved from. A count of 0 passes this test, as an empty list is still a
    // list.
    return call && cls && function && parameters &&
           cls->addLibraryConstructor(access, function, std::move(*parameters));
}

bool VLibManager::addAbstractMethod(VInterface* owner, VAccess access, VType* returnType, const char16_t* name,
                                    u32 count, ...)
{
    const SlotCall call;
    // Taken over first, so that a refusal below destroys the return type as well. Being declared
    // after call, it is destroyed before the call stops being counted.
    TypePtr result(returnType);
    VELT_TAKE_PARAMETERS(parameters, count);
    return call && owner && result && name && parameters &&
           owner->addAbstractMethod(access, std::move(result), name, std::move(*parameters));
}

bool VLibManager::addInstanceMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                                    VNativeInstanceMethod function, u32 count, ...)
{
    const SlotCall call;
    TypePtr result(returnType);
    VELT_TAKE_PARAMETERS(parameters, count);
    // Unlike an abstract method, one with a body needs its function, and a null one is refused
    // before VClass sees it.
    return call && cls && result && name && function && parameters &&
           cls->addLibraryMethod(access, std::move(result), name, function, std::move(*parameters));
}

bool VLibManager::addInstanceVoidMethod(VClass* cls, VAccess access, const char16_t* name,
                                        VNativeInstanceVoidMethod function, u32 count, ...)
{
    const SlotCall call;
    VELT_TAKE_PARAMETERS(parameters, count);
    return call && cls && name && function && parameters &&
           cls->addLibraryVoidMethod(access, name, function, std::move(*parameters));
}

bool VLibManager::addStaticMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                                  VNativeStaticMethod function, u32 count, ...)
{
    const SlotCall call;
    TypePtr result(returnType);
    VELT_TAKE_PARAMETERS(parameters, count);
    return call && cls && result && name && function && parameters &&
           cls->addLibraryStaticMethod(access, std::move(result), name, function, std::move(*parameters));
}

bool VLibManager::addStaticVoidMethod(VClass* cls, VAccess access, const char16_t* name,
                                      VNativeStaticVoidMethod function, u32 count, ...)
{
    const SlotCall call;
    VELT_TAKE_PARAMETERS(parameters, count);
    return call && cls && name && function && parameters &&
           cls->addLibraryStaticVoidMethod(access, name, function, std::move(*parameters));
}

bool VLibManager::addVirtualMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                                   VNativeInstanceMethod function, u32 count, ...)
{
    const SlotCall call;
    TypePtr result(returnType);
    VELT_TAKE_PARAMETERS(parameters, count);
    // Differs from addInstanceMethod only in the VClass method that it ends in, so a change to the
    // checks of one belongs in both.
    return call && cls && result && name && function && parameters &&
           cls->addLibraryVirtualMethod(access, std::move(result), name, function, std::move(*parameters));
}

bool VLibManager::addVirtualVoidMethod(VClass* cls, VAccess access, const char16_t* name,
                                       VNativeInstanceVoidMethod function, u32 count, ...)
{
    const SlotCall call;
    VELT_TAKE_PARAMETERS(parameters, count);
    return call && cls && name && function && parameters &&
           cls->addLibraryVirtualVoidMethod(access, name, function, std::move(*parameters));
}

VType* VLibManager::newType(u32 classId)
{
    const SlotCall call;
    // The caller owns the result until it hands it to an operation that takes a type over. It can
    // be handed over once only: a second taker would destroy it again.
    return call && descriptorAt(classId) ? new VType(classId) : nullptr;
}

VType* VLibManager::newVoidType()
{
    return newType(coreClasses::voidId);
}

VTypeArray* VLibManager::newArrayTypeOf(VType* element)
{
    TypePtr owned(element);
    const SlotCall call;
    return call && owned ? new VTypeArray(std::move(owned)) : nullptr;
}

VTypeArray* VLibManager::newArrayType(u32 elementClassId)
{
    return newArrayTypeOf(newType(elementClassId));
}

VTypeMethodRef* VLibManager::newMethodRefType(VType* returnType, u32 count, ...)
{
    const SlotCall call;
    TypePtr result(returnType);
    VTypeList parameterTypes;
    bool isComplete = true;
    std::va_list types;
    va_start(types, count);
    for (u32 i = 0; i < count; ++i) {
        // The list holds bare types without names: a count of 2 reads two pointers, where the
        // methods above read four.
        TypePtr type(va_arg(types, VType*));
        // One null type spoils the whole signature and nothing sets this back to true, but the
        // loop still takes over the rest.
        isComplete = isComplete && type;
        if (type)
            parameterTypes.add(std::move(type));
    }
    va_end(types);
    // Judged only after the loop, when result and parameterTypes own all that came in and free it
    // on return.
    if (!call || !result || !isComplete)
        return nullptr;
    return new VTypeMethodRef(std::move(result), coreClasses::voidId, std::move(parameterTypes));
}

bool VLibManager::findClassId(const char16_t* name, u32* classId)
{
    const SlotCall call;
    const VBaseClass* descriptor = call && name && classId ? findClassByQualifiedName(name) : nullptr;
    // On failure the caller's variable keeps its old value.
    if (descriptor)
        *classId = descriptor->classId();
    return descriptor != nullptr;
}

VClass* VLibManager::findClass(const char16_t* name)
{
    const SlotCall call;
    VBaseClass* descriptor = call && name ? findClassByQualifiedName(name) : nullptr;
    // A name that findClassId finds can still give null here, when its descriptor is not that of a
    // class.
    return descriptor ? descriptor->asClass() : nullptr;
}

VClass* VLibManager::getClass(u32 classId)
{
    const SlotCall call;
    VBaseClass* descriptor = call ? descriptorAt(classId) : nullptr;
    return descriptor ? descriptor->asClass() : nullptr;
}

u32 VLibManager::classIdOfBase(VBaseClass* descriptor)
{
    const SlotCall call;
    return call && descriptor ? descriptor->classId() : 0;
}

u32 VLibManager::classIdOfInterface(VInterface* descriptor)
{
    const SlotCall call;
    return call && descriptor ? descriptor->classId() : 0;
}

u32 VLibManager::classIdOfClass(VClass* descriptor)
{
    const SlotCall call;
    return call && descriptor ? descriptor->classId() : 0;
}

u32 VLibManager::valueSizeOf(u32 classId)
{
    const SlotCall call;
    const VBaseClass* descriptor = call ? descriptorAt(classId) : nullptr;
    return descriptor ? descriptor->getValueSize() : 0;
}

const char16_t* VLibManager::classNameOf(u32 classId)
{
    const SlotCall call;
    const VBaseClass* descriptor = call ? descriptorAt(classId) : nullptr;
    // Points into the descriptor's own name and not at a copy, so it is good only as long as the
    // class exists.
    return descriptor ? descriptor->name().c_str() : nullptr;
}

u32 VLibManager::instanceDataSize(VClass* cls)
{
    const SlotCall call;
    return call && cls ? cls->instanceDataSize() : 0;
}

bool VLibManager::instanceDataSizeOf(u32 classId, u32* size)
{
    const SlotCall call;
    // A null size counts as a failed lookup, which keeps the write below from being reached.
    const VBaseClass* descriptor = call && size ? descriptorAt(classId) : nullptr;
    const VClass* cls = descriptor ? descriptor->asClass() : nullptr;
    if (cls)
        *size = cls->instanceDataSize();
    return cls != nullptr;
}

u32 VLibManager::referenceAttributeCount(VClass* cls)
{
    const SlotCall call;
    return call && cls ? static_cast<u32>(cls->referenceAttributes().size()) : 0;
}

VAttribute* VLibManager::referenceAttributeAt(VClass* cls, u32 index)
{
    const SlotCall call;
    // The index counts within the reference attributes alone, not among all attributes: with three
    // of them, 2 is the last valid index and 3 gives null.
    return call && cls && index < cls->referenceAttributes().size() ? cls->referenceAttributes()[index] : nullptr;
}

u32 VLibManager::attributeOffset(VAttribute* attribute)
{
    const SlotCall call;
    return call && attribute ? attribute->offset() : 0;
}

bool VLibManager::isChildAttribute(VAttribute* attribute)
{
    const SlotCall call;
    return call && attribute && attribute->kind() == VeltAttributeType::Child;
}

bool VLibManager::isChildAttributeAt(VClass* cls, u32 index)
{
    // Passes the gate twice, one call after the other. A null from the lookup simply makes the
    // answer false.
    return isChildAttribute(referenceAttributeAt(cls, index));
}

bool VLibManager::checkStaticAttribute(VAttribute* attribute, u32 size)
{
    const SlotCall call;
    if (!call || !attribute)
        return false;
    // Only the first mismatch is reported. A null attribute or a refusal of the gate has already
    // answered false without a message.
    if (!attribute->isStatic())
        return runtimeError(u"ATTRIBUTE IS NOT STATIC");
    if (attribute->type().storageKind() != VStorageKind::Value)
        return runtimeError(u"ATTRIBUTE IS NOT PRIMITIVE");
    // The size must match exactly: a size of 4 for a type of 8 bytes is an error, although it
    // would fit.
    if (attribute->type().getValueSize() != size)
        return runtimeError(u"INCORRECT MEMORY SIZE");
    return true;
}

const Methods* VLibManager::methodTableOf(VClass* cls)
{
    const SlotCall call;
    // The address of the class's own table rather than a copy, which the library may read but
    // neither change nor free.
    return call && cls ? &cls->vTable() : nullptr;
}

} // namespace velt
