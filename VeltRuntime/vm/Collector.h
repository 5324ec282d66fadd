// The garbage collector as the rest of the runtime sees it. docs/collector.md has the invariant that it rests on.
#pragma once

#include "model/VClassRegistry.h"
#include "vm/Mutator.h"

#include <mutex>
#include <new>

namespace velt {

/// Creates the collector's state. Without it, as under the compiler, objects stay with whoever made them.
void createCollector();
bool collectorExists();
/// Starts the collector's thread, unless it runs. With VELT_GC_STRESS in the environment that thread never rests.
void startCollector();
/// Stops the thread, after one more collection. Nothing else collects afterwards but `shutdownCollector`.
void stopCollectorThread();
/// Stops the thread and destroys every object, after which there is no collector. No mutator may be left.
void shutdownCollector();

/// One whole collection, begun after this call.
void collectGarbage();

/// No collection runs while the lock is held.
[[nodiscard]] std::unique_lock<std::recursive_mutex> holdOffCollections();
/// Tells the collector of memory that an object holds besides its cell, so that it runs often enough.
void noteAllocation(std::size_t bytes);

/// Hands an object made with `new` to the collector. A second registration does nothing.
void registerObject(VObject& object);
void addGcRoot(VObject& object);
void removeGcRoot(VObject& object);

/// The slow half of `storeReference`.
void queueGcWrite(VObject& holder, void* slot, Reference value);

/// The write barrier: the one way to overwrite a reference inside an object that others may know. The calling thread
/// must be in the heap.
inline void storeReference(VObject& holder, void* slot, Reference value)
{
    if (gcMarking) [[unlikely]]
        queueGcWrite(holder, slot, value);
    else
        holder.storeSharedReference(slot, value);
}

/// Makes a T, whose constructor takes an ObjectSite and then the arguments. A thread that is in the heap gets a cell,
/// which is fast, and the object is registered from birth: it lives until the thread's next poll, and after that only
/// while it can be reached. Any other thread gets an unregistered object made with `new`.
template <class T, class... Arguments>
T* makeObject(VClass& cls, Arguments&&... arguments)
{
    const std::size_t size = sizeof(T) + cls.instanceDataSize();
    Mutator* mutator = Mutator::inHeap();
    if (!mutator || size > maxCellSize)
        return new T(&cls, std::forward<Arguments>(arguments)...);
    // The attributes of a bare object lie in its cell, and it holds nothing else.
    return mutator->construct<T>(
        size,
        [&](u8* cell) {
            std::memset(cell + sizeof(T), 0, cls.instanceDataSize());
            return new (cell) T(ObjectSite(&cls, cell + sizeof(T)), std::forward<Arguments>(arguments)...);
        },
        std::is_same_v<T, VObject>);
}

/// The factory of a core class whose native object is a T.
template <class T>
VObject* createInstanceOf(VClass* cls)
{
    return makeObject<T>(*cls);
}

} // namespace velt
