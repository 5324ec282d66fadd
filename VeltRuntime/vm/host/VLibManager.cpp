// The operations that a native library uses while a program runs.
#include "vm/host/VLibManager.h"

#include "velt/Text.h"
#include "vm/Collector.h"
#include "vm/VArray.h"
#include "vm/VException.h"
#include "vm/VString.h"
#include "vm/host/SlotGate.h"
#include "vm/host/VSchedulerBase.h"

namespace velt {
namespace {

i32 maxWindows = 0;
std::atomic<i32> windowCount = 0;

/// A library names a method by its address, or by what `methodOfValue` has made. Null for a value that names none.
const VMethodAbstract* resolve(const VMethodAbstract* method)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(method);
    return bits & 1 ? VClassRegistry::methodAt(static_cast<u32>(bits >> 1)) : method;
}

/// Also a library that calls nothing but native methods learns that the program is stopping.
u32 noteStopRequest(u32 status)
{
    const VExecutionContext* context = VExecutionContext::current();
    return status == STEP_OK && context && context->isStopRequested() ? INVOKE_STOPPED : status;
}

/// A call that lacks what it needs runs nothing. Its block is freed as a call frees it, and the program stops, since
/// the library may not look at the status. Once shutdown has begun, the program is stopping anyway.
u32 refuseInvocation(void* args, const SlotCall& call)
{
    std::free(args);
    if (!call)
        return INVOKE_STOPPED;
    velt::reportNullArgument();
    if (currentScheduler)
        currentScheduler->fail();
    return NATIVE_NULL_ARGUMENT;
}

/// Whatever the method needs: a receiver unless it is static, and arguments when it has parameters.
bool canInvoke(const VMethodAbstract* method, const VObject* self, const void* args)
{
    return method && (self || method->isStatic()) && (args || method->parameters().empty());
}

/// A library may go on using an object that it has seen, though the program lets go of it meanwhile.
void keepAliveForLibrary(Reference reference)
{
    if (Mutator* mutator = Mutator::current(); mutator && !reference.isNull())
        mutator->keepAlive(reference.object());
}

/// Only a static attribute of a class whose static block exists has a place that the value fits.
bool hasStaticPlaceFor(const VAttribute* attribute, std::size_t width)
{
    const VClass* owner = attribute && attribute->isStatic() ? attribute->owner().asClass() : nullptr;
    return owner && owner->staticMemory() && attribute->offset() + width <= owner->staticSize();
}

template <class T>
bool setStatic(const VAttribute* attribute, T value)
{
    const SlotCall call;
    if (!call || !hasStaticPlaceFor(attribute, sizeof(T)))
        return false;
    const HeapAccess heap;
    if constexpr (sizeof(T) == sizeof(Reference)) {
        if (attribute->type().isReference())
            keepAliveForLibrary(load<Reference>(attribute->staticAddress()));
    }
    store(attribute->staticAddress(), value);
    return true;
}

/// An object that is registered once shutdown has begun is destroyed at once, as the shutdown's collections would have
/// destroyed it. One that is registered already or pinned is not the caller's to hand over.
void destroyLateRegistration(VObject& object)
{
    if (!object.hasFlag(OBJECT_REGISTERED) && !object.hasFlag(OBJECT_PINNED) && !object.hasFlag(OBJECT_POOL_CONSTANT))
        delete &object;
}

} // namespace

VBaseClass* VLibManager::descriptorAt(u32 classId)
{
    const auto& table = VClassRegistry::classTable();
    return classId < table.size() ? table[classId].get() : nullptr;
}

u32 VLibManager::coreClassId(u32 classId)
{
    return slotGate::admits() ? classId : 0;
}

u8* VLibManager::allocateFrame(VMethodAbstract* method)
{
    const SlotCall call;
    const VMethodAbstract* resolved = call ? resolve(method) : nullptr;
    return resolved ? resolved->allocateFrame() : nullptr;
}

u32 VLibManager::invokeMethod(VMethodAbstract* method, VObject* self, void* args, void* result)
{
    const SlotCall call(SlotCall::mayReenter);
    const VMethodAbstract* resolved = call ? resolve(method) : nullptr;
    if (!canInvoke(resolved, self, args))
        return refuseInvocation(args, call);
    // A caller that has no use for the result gives no place for it, and a native method writes it all the same.
    u64 unused = 0;
    return noteStopRequest(resolved->invokeWithResult(self, static_cast<u8*>(args), result ? result : &unused));
}

u32 VLibManager::invokeVoidMethod(VMethodAbstract* method, VObject* self, void* args)
{
    const SlotCall call(SlotCall::mayReenter);
    const VMethodAbstract* resolved = call ? resolve(method) : nullptr;
    if (!canInvoke(resolved, self, args))
        return refuseInvocation(args, call);
    return noteStopRequest(resolved->invokeVoid(self, static_cast<u8*>(args)));
}

u32 VLibManager::invokeStaticMethod(VMethodAbstract* method, void* args, void* result)
{
    return invokeMethod(method, nullptr, args, result);
}

u32 VLibManager::invokeStaticVoidMethod(VMethodAbstract* method, void* args)
{
    return invokeVoidMethod(method, nullptr, args);
}

std::u16string* VLibManager::methodDeclaration(std::u16string* out, VMethodAbstract* method)
{
    const SlotCall call;
    const VMethodAbstract* resolved = call && out ? resolve(method) : nullptr;
    return resolved ? &(*out = resolved->toString()) : nullptr;
}

VThread* VLibManager::currentThread()
{
    const SlotCall call;
    return call ? VSchedulerBase::currentThread() : nullptr;
}

VString* VLibManager::newString(const char16_t* text)
{
    const SlotCall call;
    return call && text ? new VString(&VClassRegistry::classAt(coreClasses::String), text) : nullptr;
}

const char16_t* VLibManager::stringChars(VString* string)
{
    const SlotCall call;
    return call && string ? string->text().data() : nullptr;
}

VArray* VLibManager::newArrayWithBuffer(void* data, u32 length, u32 elementClassId, bool borrowed)
{
    const SlotCall call;
    if (!call || (!data && length > 0) || !descriptorAt(elementClassId))
        return nullptr;
    return new VArray(data, length, elementClassId, borrowed);
}

VArray* VLibManager::newArray(void* data, u32 length, u32 elementClassId)
{
    return newArrayWithBuffer(data, length, elementClassId, false);
}

void* VLibManager::clearArray(VArray* array)
{
    const SlotCall call;
    if (!call || !array)
        return nullptr;
    array->clear();
    return array->data();
}

u32 VLibManager::arrayLength(VArray* array)
{
    const SlotCall call;
    return call && array ? array->length() : 0;
}

u32 VLibManager::arrayByteSize(VArray* array)
{
    const SlotCall call;
    return call && array ? array->byteSize() : 0;
}

void* VLibManager::arrayData(VArray* array)
{
    const SlotCall call;
    if (!call || !array)
        return nullptr;
    if (array->holdsReferences()) {
        const HeapAccess heap;
        for (u32 i = 0; i < array->length(); ++i)
            keepAliveForLibrary(array->referenceAt(i));
    }
    return array->data();
}

void VLibManager::registerObject(VObject* object)
{
    if (!object)
        return;
    if (const SlotCall call; call)
        return velt::registerObject(*object);
    destroyLateRegistration(*object);
}

void VLibManager::pinObject(VObject* object)
{
    if (const SlotCall call; call && object)
        addGcRoot(*object);
}

void VLibManager::unpinObject(VObject* object)
{
    if (const SlotCall call; call && object)
        removeGcRoot(*object);
}

bool VLibManager::setInstanceValue64(VAttribute* attribute, VObject* object, const u64* value)
{
    const SlotCall call;
    if (!call || !attribute || !object || !value || attribute->isStatic() ||
        attribute->offset() + sizeof(u64) > object->getClass()->instanceDataSize())
        return false;
    u8* slot = object->attributes() + attribute->offset();
    if (attribute->type().isReference()) {
        const HeapAccess heap;
        keepAliveForLibrary(load<Reference>(slot));
        storeReference(*object, slot, load<Reference>(value));
    } else {
        store(slot, load<u64>(value));
    }
    return true;
}

bool VLibManager::setStaticInt8(VAttribute* attribute, u8 value)
{
    return setStatic(attribute, value);
}

bool VLibManager::setStaticInt16(VAttribute* attribute, u16 value)
{
    return setStatic(attribute, value);
}

bool VLibManager::setStaticInt32(VAttribute* attribute, u32 value)
{
    return setStatic(attribute, value);
}

bool VLibManager::setStaticInt64(VAttribute* attribute, u64 value)
{
    // This is also how a library stores a reference.
    return setStatic(attribute, value);
}

bool VLibManager::setStaticUInt64(VAttribute* attribute, u64 value)
{
    return setStaticInt64(attribute, value);
}

bool VLibManager::setStaticFloat(VAttribute* attribute, float value)
{
    return setStatic(attribute, value);
}

bool VLibManager::setStaticDouble(VAttribute* attribute, double value)
{
    return setStatic(attribute, value);
}

void VLibManager::resetWindows(i32 limit)
{
    maxWindows = limit;
    windowCount = 0;
}

bool VLibManager::canOpenWindow()
{
    return slotGate::admits() && windowCount < maxWindows;
}

void VLibManager::acquireWindow()
{
    if (slotGate::admits())
        ++windowCount;
}

void VLibManager::releaseWindow()
{
    i32 count = windowCount;
    while (slotGate::admits() && count > 0 && !windowCount.compare_exchange_weak(count, count - 1)) {
    }
}

FrameList* VLibManager::newFrameList()
{
    const SlotCall call;
    return call ? new FrameList : nullptr;
}

VFrame* VLibManager::appendFrame(FrameList* frames, const VFrame* frame)
{
    const SlotCall call;
    return call && frames && frame ? &frames->emplace_back(*frame) : nullptr;
}

void VLibManager::deleteFrameList(FrameList* frames)
{
    if (const SlotCall call; call)
        delete frames;
}

std::u16string* VLibManager::stackTraceText(std::u16string* out, const FrameList* frames)
{
    const SlotCall call;
    return call && out && frames ? &(*out = velt::stackTraceText(*frames)) : nullptr;
}

std::string* VLibManager::toUtf8(std::string* out, const std::u16string* text)
{
    return slotGate::admits() && out && text ? &(*out = velt::toUtf8(*text)) : nullptr;
}

std::u16string* VLibManager::fromUtf8(std::u16string* out, const std::string* text)
{
    return slotGate::admits() && out && text ? &(*out = velt::fromUtf8Replacing(*text)) : nullptr;
}

void VLibManager::reportError(const char16_t*, const char16_t*, const char16_t* message, VErrorKind kind)
{
    if (slotGate::admits() && message)
        reportMessage(message, kind);
}

void VLibManager::reportNullArgument(const char16_t*, const char16_t*)
{
    if (slotGate::admits())
        velt::reportNullArgument();
}

void VLibManager::printNewLine()
{
    if (slotGate::admits())
        velt::printLine(u"");
}

void VLibManager::printLine(const char16_t* text)
{
    if (slotGate::admits() && text)
        velt::printLine(text);
}

void VLibManager::print(const char16_t* text)
{
    if (slotGate::admits() && text)
        printText(text);
}

void VLibManager::printUnsigned(u32 value)
{
    if (slotGate::admits())
        printFormatted("%u", value);
}

} // namespace velt
