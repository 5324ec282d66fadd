// The operations that a native library uses while a program runs.
#include "vm/host/VLibManager.h"

#include "velt/Text.h"
#include "vm/Collector.h"
#include "vm/VArray.h"
#include "vm/VException.h"
#include "vm/VString.h"
#include "vm/host/VSchedulerBase.h"

namespace velt {
namespace {

i32 maxWindows = 0;
std::atomic<i32> windowCount = 0;

/// A library names a method by its address, or by what `methodOfValue` has made.
const VMethodAbstract& resolve(const VMethodAbstract* method)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(method);
    return bits & 1 ? *VClassRegistry::methodAt(static_cast<u32>(bits >> 1)) : *method;
}

/// Also a library that calls nothing but native methods learns that the program is stopping.
u32 noteStopRequest(u32 status)
{
    const VExecutionContext* context = VExecutionContext::current();
    return status == STEP_OK && context && context->isStopRequested() ? INVOKE_STOPPED : status;
}

/// A library may go on using an object that it has seen, though the program lets go of it meanwhile.
void keepAliveForLibrary(Reference reference)
{
    if (Mutator* mutator = Mutator::current(); mutator && !reference.isNull())
        mutator->keepAlive(reference.object());
}

template <class T>
bool setStatic(const VAttribute& attribute, T value)
{
    const HeapAccess heap;
    store(attribute.staticAddress(), value);
    return true;
}

} // namespace

u8* VLibManager::allocateFrame(VMethodAbstract* method)
{
    return resolve(method).allocateFrame();
}

u32 VLibManager::invokeMethod(VMethodAbstract* method, VObject* self, void* args, void* result)
{
    return noteStopRequest(resolve(method).invokeWithResult(self, static_cast<u8*>(args), result));
}

u32 VLibManager::invokeVoidMethod(VMethodAbstract* method, VObject* self, void* args)
{
    return noteStopRequest(resolve(method).invokeVoid(self, static_cast<u8*>(args)));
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
    return &(*out = resolve(method).toString());
}

VThread* VLibManager::currentThread()
{
    return VSchedulerBase::currentThread();
}

VString* VLibManager::newString(const char16_t* text)
{
    return new VString(&VClassRegistry::classAt(coreClasses::String), text);
}

const char16_t* VLibManager::stringChars(VString* string)
{
    return string->text().data();
}

VArray* VLibManager::newArrayWithBuffer(void* data, u32 length, u32 elementClassId, bool borrowed)
{
    return new VArray(data, length, elementClassId, borrowed);
}

VArray* VLibManager::newArray(void* data, u32 length, u32 elementClassId)
{
    return newArrayWithBuffer(data, length, elementClassId, false);
}

void* VLibManager::clearArray(VArray* array)
{
    array->clear();
    return array->data();
}

u32 VLibManager::arrayLength(VArray* array)
{
    return array->length();
}

u32 VLibManager::arrayByteSize(VArray* array)
{
    return array->byteSize();
}

void* VLibManager::arrayData(VArray* array)
{
    if (array->holdsReferences()) {
        const HeapAccess heap;
        for (u32 i = 0; i < array->length(); ++i)
            keepAliveForLibrary(array->referenceAt(i));
    }
    return array->data();
}

void VLibManager::registerObject(VObject* object)
{
    velt::registerObject(*object);
}

void VLibManager::pinObject(VObject* object)
{
    addGcRoot(*object);
}

void VLibManager::unpinObject(VObject* object)
{
    removeGcRoot(*object);
}

bool VLibManager::setInstanceValue64(VAttribute* attribute, VObject* object, const u64* value)
{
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
    return setStatic(*attribute, value);
}

bool VLibManager::setStaticInt16(VAttribute* attribute, u16 value)
{
    return setStatic(*attribute, value);
}

bool VLibManager::setStaticInt32(VAttribute* attribute, u32 value)
{
    return setStatic(*attribute, value);
}

bool VLibManager::setStaticInt64(VAttribute* attribute, u64 value)
{
    // This is also how a library stores a reference.
    const HeapAccess heap;
    if (attribute->type().isReference())
        keepAliveForLibrary(load<Reference>(attribute->staticAddress()));
    return setStatic(*attribute, value);
}

bool VLibManager::setStaticUInt64(VAttribute* attribute, u64 value)
{
    return setStaticInt64(attribute, value);
}

bool VLibManager::setStaticFloat(VAttribute* attribute, float value)
{
    return setStatic(*attribute, value);
}

bool VLibManager::setStaticDouble(VAttribute* attribute, double value)
{
    return setStatic(*attribute, value);
}

void VLibManager::resetWindows(i32 limit)
{
    maxWindows = limit;
    windowCount = 0;
}

bool VLibManager::canOpenWindow()
{
    return windowCount < maxWindows;
}

void VLibManager::acquireWindow()
{
    ++windowCount;
}

void VLibManager::releaseWindow()
{
    i32 count = windowCount;
    while (count > 0 && !windowCount.compare_exchange_weak(count, count - 1)) {
    }
}

FrameList* VLibManager::newFrameList()
{
    return new FrameList;
}

VFrame* VLibManager::appendFrame(FrameList* frames, const VFrame* frame)
{
    return &frames->emplace_back(*frame);
}

void VLibManager::deleteFrameList(FrameList* frames)
{
    delete frames;
}

std::u16string* VLibManager::stackTraceText(std::u16string* out, const FrameList* frames)
{
    return &(*out = velt::stackTraceText(*frames));
}

std::string* VLibManager::toUtf8(std::string* out, const std::u16string* text)
{
    return &(*out = velt::toUtf8(*text));
}

std::u16string* VLibManager::fromUtf8(std::u16string* out, const std::string* text)
{
    return &(*out = velt::fromUtf8(*text));
}

void VLibManager::reportError(const char16_t*, const char16_t*, const char16_t* message, VErrorKind kind)
{
    reportMessage(message, kind);
}

void VLibManager::reportNullArgument(const char16_t*, const char16_t*)
{
    velt::reportNullArgument();
}

void VLibManager::printNewLine()
{
    velt::printLine(u"");
}

void VLibManager::printLine(const char16_t* text)
{
    velt::printLine(text);
}

void VLibManager::print(const char16_t* text)
{
    printText(text);
}

void VLibManager::printUnsigned(u32 value)
{
    printFormatted("%u", value);
}

} // namespace velt
