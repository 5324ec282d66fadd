// A thread of the program as the collector sees it.
//
// Such a thread is either in the heap, where it may touch references and the collector waits for it, or outside, where
// it may block and the collector reads its roots. It is in the heap while it runs bytecode or a native of `Velt.Lang`,
// and outside while it runs a native library's code or the host's.
#pragma once

#include "vm/CellHeap.h"

#include <atomic>
#include <vector>

namespace velt {

class Collector;

/// Set between a collection's snapshot and the end of its marking. It changes only while no thread is in the heap.
inline bool gcMarking = false;

/// Set, for good, before a program's second thread starts.
inline std::atomic<bool> threadsShareHeap = false;

class Mutator {
public:
    /// The calling thread's, or null.
    static Mutator* current() { return current_; }
    /// The same, but only while it is in the heap.
    static Mutator* inHeap() { return current_ && current_->isInHeap_ ? current_ : nullptr; }

    /// Runs `build`, which constructs a T in the cell that it is given. With `ownsOnlyItsCell` the sweep frees the cell
    /// without calling the destructor, until something clears that flag.
    template <class T, class Build>
    T* construct(std::size_t size, Build build, bool ownsOnlyItsCell = false)
    {
        CellAllocator::Claim claim(cells_, size);
        T* object = build(claim.cell());
        claim.keep();
        const u8 owning = ownsOnlyItsCell ? OBJECT_OWNS_ONLY_ITS_CELL : 0;
        object->initFlags(owning | (gcMarking ? OBJECT_REGISTERED | OBJECT_MARKED : OBJECT_REGISTERED));
        return object;
    }

    /// Keeps an object that only native code holds alive, until the native method returns to the interpreter.
    void keepAlive(VObject* object);
    void queueOverwritten(VObject& object);
    bool hasFreeCell(std::size_t size) const { return cells_.hasFreeCell(sizeClassOf(size)); }

    void enterHeap();
    void leaveHeap();
    bool isInHeap() const { return isInHeap_; }

    /// Makes the thread look up from its work at its next poll.
    void interrupt() { isInterrupted_.store(true); }
    bool isInterrupted() const { return isInterrupted_.load(std::memory_order_relaxed); }

protected:
    Mutator() = default;
    virtual ~Mutator() = default;

    /// From the one to the other this is the calling thread's mutator, at first outside the heap.
    void attach();
    void detach();

    /// Answers an interruption: lets a snapshot be taken, and waits for a collector that has fallen behind.
    void yieldToCollector();
    /// Called in a pause, on any thread. Null entries are allowed.
    virtual void traverseFrames(std::vector<VObject*>& roots) const = 0;

    std::vector<VObject*> nativeRoots_;

private:
    friend class Collector;

    static constinit inline thread_local Mutator* current_ = nullptr;

    std::atomic<bool> isInterrupted_ = false;
    bool isInHeap_ = false;
    CellAllocator cells_;
    std::vector<VObject*> writeQueue_;
    std::vector<VObject*> newlyRegistered_;
};

/// Puts the calling thread on one side of the heap's border for a scope. It does nothing on a thread that is no mutator
/// or is on that side already.
template <bool inside>
class HeapSide {
public:
    HeapSide() : moved_(Mutator::current() && Mutator::current()->isInHeap() != inside)
    {
        if (moved_)
            moveTo(inside);
    }
    ~HeapSide()
    {
        if (moved_)
            moveTo(!inside);
    }
    HeapSide(const HeapSide&) = delete;
    HeapSide& operator=(const HeapSide&) = delete;

private:
    static void moveTo(bool in) { in ? Mutator::current()->enterHeap() : Mutator::current()->leaveHeap(); }

    bool moved_;
};

/// For native code that is about to touch references.
using HeapAccess = HeapSide<true>;
/// For code that may wait for long. What it needs afterwards must be reachable, as a native's arguments are.
using BlockingRegion = HeapSide<false>;

} // namespace velt
