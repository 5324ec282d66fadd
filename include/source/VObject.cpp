/*
 * Gives objects their attribute storage, copies whole object graphs, marks what the collector can
 * reach, and reads and writes reference slots that several threads share. Copying and marking both
 * use a list of pending work instead of recursion, so a long chain of objects does not deepen the
 * stack. In a deep copy, the copy constructor records each copy in the ObjectMap and queues its
 * child slots, which deepCopy then fills. Marking goes from gcTraverse through
 * markAndTraceAttributes and trace into the one markQueue, which calls gcTraverse again. Nearly
 * all of it asks libManager for the class layout, so that pointer must be set first.
 */
#include "velt/VObject.h"

#include "velt/VLibInterface.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>
#include <unordered_set>

namespace velt {

VLibInterface* libManager = nullptr;

namespace {

/// The objects that marking has reached but not yet looked into. Only the collector's thread marks.
class MarkQueue {
public:
    /// The outermost call empties the queue, and every call that it leads to only adds to it.
    void add(VObject* object)
    {
        waiting_.push_back(object);
        if (!draining_)
            drain();
    }

    /// No sweep clears the mark of an unregistered object, so its mark can't tell whether marking has been there.
    bool isFirstVisit(const VObject* unregistered) { return unregisteredSeen_.insert(unregistered).second; }
    bool isDraining() const { return draining_; }

private:
    void drain()
    {
        // The deleter frees nothing and serves only to run reset on every way out. If gcTraverse
        // throws, draining_ would otherwise stay true, and later calls of add would queue objects
        // that no loop takes out.
        const std::unique_ptr<MarkQueue, void (*)(MarkQueue*)> resetAtExit(this, [](MarkQueue* q) { q->reset(); });
        draining_ = true;
        while (!waiting_.empty()) {
            VObject* object = waiting_.back();
            waiting_.pop_back();
            object->gcTraverse();
        }
    }

    void reset()
    {
        draining_ = false;
        waiting_.clear();
        // An address kept until the next marking would make its object look visited, and what it
        // refers to would go untraced.
        if (!unregisteredSeen_.empty())
            unregisteredSeen_ = {};
    }

    std::vector<VObject*> waiting_;
    std::unordered_set<const VObject*> unregisteredSeen_;
    bool draining_ = false;
};

MarkQueue markQueue;

// An address such as 0x1008 passes and 0x100C does not. Only a slot that passes is read or written
// with one atomic operation.
bool isAligned(const void* slot)
{
    return reinterpret_cast<std::uintptr_t>(slot) % sizeof(Reference) == 0;
}

constexpr const char16_t* copyingWithoutAttribute =
    u"VELT OBJECT COPY CONSTRUCTOR : NULL CURRENT ATTRIBUTE POINTER ENCOUNTERED";

VAttribute* referenceAttribute(VClass* cls, u32 index, const char16_t* messageWhenMissing)
{
    VAttribute* attribute = libManager->referenceAttributeAt(cls, index);
    return attribute ? attribute : throw VRuntimeException(messageWhenMissing);
}

} // namespace

// If A and B are each other's child, copying A records A' and queues its slot. That slot leads to
// B', whose own slot finds A' in the map, so cycles end and shared objects stay shared.
VObject* ObjectMap::deepCopy(const VObject& source)
{
    ObjectMap map;
    std::vector<std::unique_ptr<VObject>> made;
    const auto copyOf = [&](const VObject& original) {
        if (const auto known = map.copies_.find(&original); known != map.copies_.end())
            return known->second;
        std::unique_ptr<VObject> copy(original.copy(&map));
        return made.emplace_back(std::move(copy)).get();
    };

    VObject* root = copyOf(source);
    while (!map.pending_.empty()) {
        // The slot still holds the reference to the original, taken over with the other
        // attributes. Only the object is replaced; the interface offset stays.
        u8* slot = map.pending_.back();
        map.pending_.pop_back();
        if (const auto original = load<Reference>(slot); !original.isNull())
            store(slot, Reference(copyOf(*original.object()), original.interfaceOffset()));
    }

    // The map also knows the copies that a native class made for fields of its own.
    for (auto& copy : made)
        copy.release()->registerWithGc();
    for (const auto& [original, copy] : map.copies_)
        copy->registerWithGc();
    return root;
}

u8* VObject::allocateStorage(VClass* cls)
{
    const u32 size = libManager->instanceDataSize(cls);
    if (size == 0)
        return nullptr;
    void* storage = std::calloc(1, size);
    return storage ? static_cast<u8*>(storage) : throw std::bad_alloc();
}

VObject::VObject(const VObject& source, ObjectMap* objectMap, u8* storage) : VObject({source.class_, storage})
{
    // The delegated constructor has finished, so a throw from here on runs the destructor, which
    // frees the storage if this object owns it.
    if (!objectMap)
        throw std::invalid_argument("objectMapPtr");
    if (!objectMap->copies_.emplace(&source, this).second)
        throw std::runtime_error("THIS OBJECT HAS ALREADY BEEN COPIED ERROR");
    source.copyAttributesTo(storage_);

    for (u32 i = 0, count = libManager->referenceAttributeCount(class_); i < count; ++i) {
        VAttribute* attribute = referenceAttribute(class_, i, copyingWithoutAttribute);
        // References that are not child attributes keep pointing to the same object as in the
        // source.
        if (libManager->isChildAttribute(attribute))
            objectMap->copyLater(storage_ + libManager->attributeOffset(attribute));
    }
}

void VObject::copyAttributesTo(u8* to) const
{
    // The layout gives the references in the order of their offsets. The bytes between them are numbers, which a
    // program that races has to take as they come.
    u32 copied = 0;
    // With 28 bytes and references at 4 and 16, this copies bytes 0 to 3, the reference, bytes 12
    // to 15 and the second reference. The last 4 bytes are left for the step after the loop.
    for (u32 i = 0, count = libManager->referenceAttributeCount(class_); i < count; ++i) {
        const u32 offset = libManager->attributeOffset(referenceAttribute(class_, i, copyingWithoutAttribute));
        if (offset > copied)
            std::memcpy(to + copied, storage_ + copied, offset - copied);
        store(to + offset, loadSharedReference(storage_ + offset));
        copied = std::max<u32>(copied, offset + sizeof(Reference));
    }
    if (const u32 size = libManager->instanceDataSize(class_); size > copied)
        std::memcpy(to + copied, storage_ + copied, size - copied);
}

VObject::~VObject()
{
    if (ownsStorage_)
        std::free(storage_);
}

VObject* VObject::copy(ObjectMap* objectMap) const
{
    return new VObject(*this, objectMap);
}

void VObject::registerWithGc()
{
    if ((flags() & (OBJECT_REGISTERED | OBJECT_POOL_CONSTANT)) == 0)
        libManager->registerObject(this);
}

std::u16string VObject::getText() const
{
    return u"Object";
}

void VObject::gcTraverse()
{
    markAndTraceAttributes();
}

VObject* VObject::createInstance(VClass* cls)
{
    return new VObject(cls);
}

Reference VObject::loadSharedReference(const void* slot) const
{
    if (isAligned(slot))
        return std::bit_cast<Reference>(__atomic_load_n(static_cast<const u64*>(slot), __ATOMIC_ACQUIRE));
    for (Reference value;; std::this_thread::yield()) {
        if (tryLoadUnalignedReference(slot, value))
            return value;
    }
}

void VObject::storeSharedReference(void* slot, Reference value)
{
    if (isAligned(slot))
        return __atomic_store_n(static_cast<u64*>(slot), std::bit_cast<u64>(value), __ATOMIC_RELEASE);
    // The count is odd while a store is under way. A writer waits for an even count, say 6, claims
    // it by making it 7, and leaves 8 when done. Wrapping around keeps the parity.
    u32 count = 0;
    while ((count = unalignedStores_.load(std::memory_order_relaxed)) % 2 != 0 ||
           !unalignedStores_.compare_exchange_weak(count, count + 1, std::memory_order_acquire))
        std::this_thread::yield();
    store(slot, value);
    unalignedStores_.store(count + 2, std::memory_order_release);
}

// True only when this call traced the attributes itself; false when it merely started the queue or
// the object had been visited before.
bool VObject::markAndTraceAttributes()
{
    if (!markQueue.isDraining()) {
        // This is where marking enters this deliverable's code: the queue calls back, and ends when all is traced.
        trace(this);
        return false;
    }
    if (!(hasFlag(OBJECT_REGISTERED) ? setFlag(OBJECT_MARKED) : markQueue.isFirstVisit(this)))
        return false;

    // The queue takes the last entry first, so going backwards has the object of reference 0
    // looked into first.
    for (u32 i = libManager->referenceAttributeCount(class_); i-- > 0;) {
        VAttribute* attribute =
            referenceAttribute(class_, i, u"GC TRAVERSE OBJECT : NULL CURRENT ATTRIBUTE POINTER ENCOUNTERED");
        trace(loadSharedReference(storage_ + libManager->attributeOffset(attribute)).object());
    }
    return true;
}

void VObject::trace(VObject* object)
{
    if (object && object->needsTracing())
        markQueue.add(object);
}

} // namespace velt
