#include "vm/heap/CollectorState.h"

#include "vm/Collector.h"
#include "vm/RuntimeThread.h"

namespace velt {
namespace {

// What a registered object is taken to weigh, with its attributes and the allocator's overhead.
constexpr std::size_t registeredObjectBytes = 128;
constexpr std::size_t registrationsPerCharge = 250;

// How often the marker works off the barrier's queue beside the program, before it does the rest in a pause.
constexpr int concurrentRounds = 4;

void moveAll(Collector::Objects& from, Collector::Objects& to)
{
    to.insert(to.end(), from.begin(), from.end());
    from.clear();
}

} // namespace

void Collector::startThread()
{
    if (thread_.joinable())
        return;
    pacer.start(std::getenv("VELT_GC_STRESS") != nullptr);
    try {
        thread_ = std::thread(&Collector::collectorThreadMain, this);
    } catch (...) {
        pacer.stop();
        throw;
    }
}

void Collector::collectorThreadMain()
{
    // The destructors of native objects run here, between an applet's events too.
    markRuntimeThread();
    ReleasedBlocks::holdOnThisThread();
    while (pacer.waitUntilDue())
        attempt([this] { collectBesideProgram(); });
}

void Collector::stopThread()
{
    pacer.stop();
    if (thread_.joinable())
        thread_.join();
}

bool Collector::collect()
{
    const std::lock_guard lock(collectionMutex);
    beginCollection();
    const bool areCellsLeft = finishSweep() != 0;
    // The destructors that this collection has run may have registered objects, which only the next one takes in.
    const std::lock_guard registrations(mutex_);
    return areCellsLeft || !gcObjects_.empty() || !newlyRegistered_.empty();
}

// A small heap fits in the program's caches. Sweeping it from here would move every cell to this core and back, which
// costs the program more than it does to sweep each block as it needs one.
void Collector::collectBesideProgram()
{
    const std::lock_guard lock(collectionMutex);
    // What the program has not taken since the last collection, it won't soon need.
    ReleasedBlocks::freeHandedOver();
    beginCollection();
    // The blocks of several threads wander between cores anyway, and large buffers must not wait for their release.
    if (!pacer.isHeapSmall() || threadsShareHeap || externalBytes > pacer.budget() / 2)
        finishSweep();
    ReleasedBlocks::handOver();
}

void Collector::beginCollection()
{
    if (isSweepOpen_)
        finishSweep();
    isMarkingComplete_ = true;
    world.pause([this](const World::Mutators& mutators) { takeSnapshot(mutators); });
    rootBytes_ = unvisited_.size() * sizeof(Reference);

    attempt([this] {
        markReachableObjects();
        for (int round = 0; round < concurrentRounds && takeQueuedWrites(); ++round)
            markReachableObjects();
    });
    world.pause([this](const World::Mutators& mutators) { finishMarking(mutators); });
    // The buffers that have been made since the snapshot are left out of the sweep's count as a whole.
    const std::size_t allocated = pacer.allocatedSinceSnapshot();
    bornMarkedBytes_ = allocated - std::min<std::size_t>(allocated, externalBytesSinceSnapshot);
    isSweepOpen_ = true;
    sweepRegistry();
}

std::size_t Collector::finishSweep()
{
    const std::size_t cellBytes = blocks.finishSweep();
    isSweepOpen_ = false;
    // What has been allocated since the snapshot has yet to show that it lives: the cells that were born marked, and
    // every buffer made since. Were those buffers counted, a program that makes them faster than the sweep frees the
    // old ones would raise its budget by all that it made while the sweep ran, and so make the next sweep longer.
    const std::size_t buffers = externalBytes, newBuffers = externalBytesSinceSnapshot;
    const std::size_t kept =
        cellBytes + gcObjects_.size() * registeredObjectBytes + buffers - std::min(buffers, newBuffers) + rootBytes_;
    pacer.noteLiveBytes(kept - std::min(kept, bornMarkedBytes_));
    blocks.trim(2 * pacer.budget());
    return cellBytes;
}

void Collector::takeSnapshot(const World::Mutators& mutators)
{
    const Pacer::Clock::time_point start = Pacer::Clock::now();
    attempt([&] {
        const std::lock_guard lock(mutex_);
        for (Mutator* mutator : mutators) {
            moveAll(mutator->newlyRegistered_, newlyRegistered_);
            mutator->traverseFrames(unvisited_);
            unvisited_.insert(unvisited_.end(), mutator->nativeRoots_.begin(), mutator->nativeRoots_.end());
        }
        // These survive their first collection. The last one may have marked them, but its sweep didn't know them.
        for (VObject* object : newlyRegistered_)
            object->clearFlag(OBJECT_MARKED);
        unvisited_.insert(unvisited_.end(), newlyRegistered_.begin(), newlyRegistered_.end());
        moveAll(newlyRegistered_, gcObjects_);
        unvisited_.insert(unvisited_.end(), gcRoots_.begin(), gcRoots_.end());
        VClassRegistry::forEachStaticObject([this](VObject* object) { unvisited_.push_back(object); });
    });
    gcMarking = true;
    externalBytesSinceSnapshot = 0;
    pacer.noteSnapshot(Pacer::Clock::now() - start);
}

void Collector::markReachableObjects()
{
    for (VObject* object : unvisited_) {
        if (object)
            object->gcTraverse();
    }
    unvisited_.clear();
}

bool Collector::takeQueuedWrites()
{
    const std::lock_guard lock(mutex_);
    moveAll(gcWriteQueue_, unvisited_);
    return !unvisited_.empty();
}

void Collector::finishMarking(const World::Mutators& mutators)
{
    attempt([&] {
        for (Mutator* mutator : mutators)
            acceptWrites(mutator->writeQueue_);
        takeQueuedWrites();
        markReachableObjects();
    });
    unvisited_.clear();
    for (Mutator* mutator : mutators)
        mutator->cells_.abandon();
    blocks.beginSweep(isMarkingComplete_);
    gcMarking = false;
}

void Collector::sweepRegistry()
{
    std::erase_if(gcObjects_, [this](VObject* object) {
        if (survivesSweep(*object, isMarkingComplete_))
            return false;
        delete object;
        return true;
    });
}

template <class Step>
void Collector::attempt(Step step) noexcept
{
    try {
        step();
    } catch (...) {
        reportCurrentException();
        isMarkingComplete_ = false;
    }
}

void Collector::noteAllocation(std::size_t bytes)
{
    if (pacer.noteAllocation(bytes) && Mutator::current())
        Mutator::current()->interrupt();
}

void Collector::registerObject(VObject& object)
{
    if (object.hasFlag(OBJECT_POOL_CONSTANT) || object.hasFlag(OBJECT_REGISTERED))
        return;
    // In this order, since the marker passes by whatever is both registered and marked.
    object.clearFlag(OBJECT_MARKED);
    if (!object.setFlag(OBJECT_REGISTERED))
        return;

    Mutator* mutator = Mutator::inHeap();
    if (!mutator) {
        const std::lock_guard lock(mutex_);
        return newlyRegistered_.push_back(&object);
    }
    mutator->newlyRegistered_.push_back(&object);
    if (mutator->newlyRegistered_.size() % registrationsPerCharge == 0)
        noteAllocation(registrationsPerCharge * registeredObjectBytes);
}

void Collector::setPinned(VObject& object, bool isPinned)
{
    const std::lock_guard lock(mutex_);
    if (isPinned) {
        gcRoots_.insert(&object);
        object.setFlag(OBJECT_PINNED);
    } else {
        gcRoots_.erase(&object);
        object.clearFlag(OBJECT_PINNED);
    }
}

void Collector::acceptWrites(Objects& writeQueue)
{
    const std::lock_guard lock(mutex_);
    moveAll(writeQueue, gcWriteQueue_);
}

void Collector::acceptRegistrations(Objects& registered)
{
    noteAllocation(registered.size() % registrationsPerCharge * registeredObjectBytes);
    const std::lock_guard lock(mutex_);
    moveAll(registered, newlyRegistered_);
}

} // namespace velt
