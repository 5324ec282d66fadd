/*
 * Connects the runtime to the one Collector instance, from its creation to its shutdown. Most of
 * these functions do nothing without a collector, but startCollector and collectGarbage need
 * createCollector to have run. Shutdown stops the thread, clears the static attributes so that
 * they keep nothing alive, and then collects until no object is left.
 */
#include "vm/Collector.h"

#include "vm/heap/CollectorState.h"

namespace velt {
namespace {

constexpr int shutdownCollections = 10;

void zeroStaticAttributes()
{
    for (const auto& descriptor : VClassRegistry::classTable()) {
        if (const VClass* cls = descriptor->asClass(); cls && cls->staticMemory())
            std::memset(cls->staticMemory(), 0, cls->staticSize());
    }
}

bool destroyAllObjects(Collector& collector)
{
    // One round is seldom enough: newly registered objects survive their first collection, and
    // destructors may register more.
    for (int i = 0; i < shutdownCollections; ++i) {
        if (!collector.collect())
            return true;
    }
    return false;
}

} // namespace

void createCollector()
{
    Collector::instance = std::make_unique<Collector>();
}

bool collectorExists()
{
    return Collector::instance != nullptr;
}

void startCollector()
{
    Collector::instance->startThread();
}

void stopCollectorThread()
{
    if (collectorExists())
        Collector::instance->stopThread();
}

void shutdownCollector()
{
    if (!collectorExists())
        return;
    Collector::instance->stopThread();
    zeroStaticAttributes();
    if (!destroyAllObjects(*Collector::instance))
        runtimeError(u"FAILED TO DELETE ALL OBJECTS");
    Collector::instance.reset();
}

void collectGarbage()
{
    const BlockingRegion outside;
    Collector::instance->collect();
}

std::unique_lock<std::recursive_mutex> holdOffCollections()
{
    if (!collectorExists())
        return {};
    const BlockingRegion outside;
    return std::unique_lock(Collector::instance->collectionMutex);
}

void noteAllocation(std::size_t bytes)
{
    if (collectorExists() && bytes != 0)
        Collector::instance->noteAllocation(bytes);
}

void registerObject(VObject& object)
{
    if (!collectorExists())
        return;
    // Must be read before HeapAccess brings the thread into the heap, after which a native caller
    // could no longer be told apart.
    Mutator* nativeCaller = Mutator::inHeap() ? nullptr : Mutator::current();
    const HeapAccess inside;
    Collector::instance->registerObject(object);
    if (nativeCaller)
        nativeCaller->keepAlive(&object);
}

void addGcRoot(VObject& object)
{
    if (collectorExists())
        Collector::instance->setPinned(object, true);
}

void removeGcRoot(VObject& object)
{
    if (collectorExists())
        Collector::instance->setPinned(object, false);
}

void queueGcWrite(VObject& holder, void* slot, Reference value)
{
    // The old reference is queued before the store. Otherwise the program could move an object's
    // only reference into a holder that the marker has already visited, and the object would be
    // freed while in use.
    VObject* overwritten = holder.loadSharedReference(slot).object();
    if (overwritten && overwritten->needsTracing() && Mutator::current())
        Mutator::current()->queueOverwritten(*overwritten);
    holder.storeSharedReference(slot, value);
}

} // namespace velt
