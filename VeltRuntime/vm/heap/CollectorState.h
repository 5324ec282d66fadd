// A concurrent mark-and-sweep collector that works from a snapshot.
//
// A collection begins with a pause in which the roots of all threads are read. The marker then runs beside the program,
// while the write barrier queues every reference that the program overwrites, so that no path which existed at the
// snapshot can be lost. A second pause ends the marking, and the sweep again runs beside the program. An object that
// is made after the snapshot is never freed by this collection: a cell is born marked, and any other object joins the
// registry only at the next snapshot. docs/collector.md has the whole argument.
#pragma once

#include "vm/heap/BlockHeap.h"
#include "vm/heap/Pacer.h"
#include "vm/heap/ReleasedBlocks.h"
#include "vm/heap/World.h"

#include <thread>
#include <unordered_set>

namespace velt {

class Collector {
public:
    using Objects = std::vector<VObject*>;

    /// Null while there is none.
    static inline std::unique_ptr<Collector> instance;
    /// The bytes of all ExternalBuffers, which can outlive a collector, and of those made since the last snapshot.
    static inline std::atomic<std::size_t> externalBytes = 0;
    static inline std::atomic<std::size_t> externalBytesSinceSnapshot = 0;

    ~Collector()
    {
        stopThread();
        ReleasedBlocks::freeEverything();
    }

    void startThread();
    void stopThread();
    /// One collection, on the calling thread, which is outside the heap. Gives whether any object is left.
    bool collect();

    /// Charges memory to the calling thread, which will wait at its next poll if the collector has fallen behind.
    void noteAllocation(std::size_t bytes);
    void registerObject(VObject& object);
    void setPinned(VObject& object, bool isPinned);
    /// Both take over what a thread has gathered, and leave its list empty.
    void acceptWrites(Objects& writeQueue);
    void acceptRegistrations(Objects& registered);

    World world;
    BlockHeap blocks;
    Pacer pacer;
    /// Held for the length of a collection.
    std::recursive_mutex collectionMutex;

private:
    void collectorThreadMain();
    void collectBesideProgram();
    /// All of a collection but the sweep of the blocks.
    void beginCollection();
    /// Sweeps the blocks that are left, and sets the pace. Gives the bytes of the cells that have survived.
    std::size_t finishSweep();
    void takeSnapshot(const World::Mutators& mutators);
    void markReachableObjects();
    bool takeQueuedWrites();
    void finishMarking(const World::Mutators& mutators);
    void sweepRegistry();

    /// Runs a step that marking depends on. Should it fail, this collection frees nothing.
    template <class Step>
    void attempt(Step step) noexcept;

    std::thread thread_;

    // These belong to the running collection.
    Objects gcObjects_;
    Objects unvisited_;
    bool isMarkingComplete_ = true;
    bool isSweepOpen_ = false;
    std::size_t rootBytes_ = 0;
    std::size_t bornMarkedBytes_ = 0;

    // These are what the program hands in.
    std::mutex mutex_;
    std::unordered_set<VObject*> gcRoots_;
    Objects gcWriteQueue_;
    Objects newlyRegistered_;
};

} // namespace velt
