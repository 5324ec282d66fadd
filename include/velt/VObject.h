// The base of every object of a running program. Native libraries derive from it too, so its fields and the order of
// its virtual operations are part of the interface between them and the runtime.
#pragma once

#include "velt/Reference.h"

#include <atomic>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace velt {

class VClass;

enum VObjectFlags : u8 {
    OBJECT_MARKED = 1,              // New, or reached by the current collection.
    OBJECT_REGISTERED = 2,          // The collector owns it.
    OBJECT_PINNED = 4,              // It is in the collector's root list.
    OBJECT_EXCEPTION_PENDING = 8,   // It is an exception on its way to a handler.
    OBJECT_POOL_CONSTANT = 16,      // It is a string of a class's pool, which owns it.
    OBJECT_OWNS_ONLY_ITS_CELL = 32, // The runtime made it in a cell, and its destructor would do nothing.
};

/// What an object is made of: its class and, when they lie in memory that the object need not free, its attributes.
/// A native library passes a plain `VClass*`.
struct ObjectSite {
    ObjectSite(VClass* ofClass, u8* zeroedStorage = nullptr) : cls(ofClass), storage(zeroedStorage) {}

    VClass* cls;
    u8* storage;
};

/// One deep copy: the copy of each object met so far, and the references that still lead to an original.
class ObjectMap {
public:
    /// Copies the object and everything that it owns, and registers all the copies. When one of them refuses to be
    /// copied, none is left.
    static VObject* deepCopy(const VObject& source);

    /// For copying constructors: the reference at `slot`, inside the new object, is to lead to a copy of its object.
    /// It is rewritten later, so that a long chain of objects needs no deep recursion.
    void copyLater(u8* slot) { pending_.push_back(slot); }

private:
    friend class VObject;

    std::unordered_map<const VObject*, VObject*> copies_;
    std::vector<u8*> pending_;
};

class VObject {
public:
    explicit VObject(ObjectSite site)
        : class_(site.cls), ownsStorage_(site.storage == nullptr),
          storage_(site.storage ? site.storage : allocateStorage(site.cls))
    {
    }
    /// The copying constructor. `storage`, when given, is memory of the derived object that holds the attributes.
    VObject(const VObject& source, ObjectMap* objectMap, u8* storage = nullptr);
    VObject(const VObject&) = delete;
    VObject& operator=(const VObject&) = delete;

    virtual ~VObject();
    /// A new, unregistered object made by the copying constructor. Whoever wants a copy calls `ObjectMap::deepCopy`.
    virtual VObject* copy(ObjectMap* objectMap) const;
    virtual void registerWithGc();
    virtual std::u16string getText() const;
    /// Marks the object and what its attributes refer to. A class that holds objects in fields of its own overrides
    /// it as `if (markAndTraceAttributes()) trace(field);`. It runs on the collector's thread, beside the program.
    virtual void gcTraverse();

    static VObject* createInstance(VClass* cls);

    VClass* getClass() const { return class_; }

    /// The attributes, each at its offset. A reference among them is written only through
    /// `VLibInterface::setInstanceValue64`, which tells the collector.
    u8* attributes() const { return storage_; }

    u8 flags() const { return flags_.load(std::memory_order_relaxed); }
    bool hasFlag(VObjectFlags flag) const { return (flags() & flag) != 0; }
    /// Gives whether the flag was clear before.
    bool setFlag(VObjectFlags flag, std::memory_order order = std::memory_order_relaxed)
    {
        return (flags_.fetch_or(flag, order) & flag) == 0;
    }
    void clearFlag(VObjectFlags flag, std::memory_order order = std::memory_order_relaxed)
    {
        flags_.fetch_and(static_cast<u8>(~flag), order);
    }
    /// Only for an object that no other thread can see yet.
    void initFlags(u8 flags) { flags_.store(flags, std::memory_order_relaxed); }

    /// False for an object that the current collection has reached, and for a pool constant.
    bool needsTracing() const
    {
        constexpr u8 traced = OBJECT_REGISTERED | OBJECT_MARKED;
        return (flags() & traced) != traced && !hasFlag(OBJECT_POOL_CONSTANT);
    }

    /// Access to a reference inside this object while another thread may be at it too. A reference can lie at any byte
    /// offset, where a plain store could be seen half done.
    Reference loadSharedReference(const void* slot) const;
    /// Gives false, instead of trying again, when a store was under way; `value` then holds nothing to follow. The
    /// value comes back through a reference, so that a caller keeps it in a register: a returned std::optional went
    /// through the stack, where its reload as 16 bytes missed the store of its 8 and 1 and took most of the time.
    bool tryLoadUnalignedReference(const void* slot, Reference& value) const;
    void storeSharedReference(void* slot, Reference value);
    /// Copies the attributes into `to`, which has room for them, while other threads may store into them: each
    /// reference as `loadSharedReference` reads it.
    void copyAttributesTo(u8* to) const;

protected:
    /// Gives false, having done nothing, when the current collection has been here before.
    bool markAndTraceAttributes();
    static void trace(VObject* object);

private:
    static u8* allocateStorage(VClass* cls);
    __attribute__((no_sanitize("thread"))) static Reference loadDespiteRace(const void* slot)
    {
        Reference value;
        __builtin_memcpy(&value, slot, sizeof value);
        return value;
    }

    VClass* const class_;
    std::atomic<u8> flags_{OBJECT_MARKED};
    const bool ownsStorage_;
    /// Counts up before and after each shared store of an unaligned reference, so it is odd during one.
    std::atomic<u32> unalignedStores_ = 0;
    u8* const storage_;
};

inline bool VObject::tryLoadUnalignedReference(const void* slot, Reference& value) const
{
    const u32 before = unalignedStores_.load(std::memory_order_acquire);
    value = loadDespiteRace(slot);
    std::atomic_signal_fence(std::memory_order_seq_cst); // x86-64 keeps loads in their order.
    return before % 2 == 0 && unalignedStores_.load(std::memory_order_relaxed) == before;
}

/// The object as a T, or null when it is null or of another native class.
template <class T>
T* objectAs(VObject* object)
{
    if constexpr (std::is_same_v<T, VObject>) {
        return object;
    } else {
        // Nearly every object is exactly what is asked for, and that is much cheaper to see than a derived class.
        if (object && &typeid(*object) == &typeid(T))
            return static_cast<T*>(object);
        return dynamic_cast<T*>(object);
    }
}

} // namespace velt
