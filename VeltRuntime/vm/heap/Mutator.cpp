/*
 * Ties a program thread to the collector: it joins and parts from the world of threads, goes in
 * and out of the heap, and hands over overwritten objects in batches. A pause can do its work only
 * while no attached thread is in the heap, so a thread that has to wait must leave first.
 */
#include "vm/Mutator.h"

#include "vm/heap/CollectorState.h"

namespace velt {
namespace {

constexpr std::size_t writeQueueLength = 250;

} // namespace

void Mutator::attach()
{
    Collector::instance->world.join(*this);
    isInHeap_ = true;
    current_ = this;
    leaveHeap();
}

void Mutator::detach()
{
    if (!isInHeap_)
        enterHeap();
    // Both lists go over while the thread still counts as in the heap, so no pause can do its work
    // before they arrive. The call to part leaves the heap itself, so leaveHeap here would count
    // the thread out twice.
    Collector::instance->acceptWrites(writeQueue_);
    Collector::instance->acceptRegistrations(newlyRegistered_);
    current_ = nullptr;
    Collector::instance->world.part(*this);
}

void Mutator::enterHeap()
{
    Collector::instance->world.enterHeap();
    isInHeap_ = true;
}

void Mutator::leaveHeap()
{
    isInHeap_ = false;
    Collector::instance->world.leaveHeap();
}

void Mutator::yieldToCollector()
{
    isInterrupted_ = false;
    // Waiting inside the heap would keep the world's count above zero, and no pause could ever do
    // its work.
    leaveHeap();
    Collector::instance->pacer.waitForCollector();
    enterHeap();
}

void Mutator::keepAlive(VObject* object)
{
    const HeapAccess inside;
    if (object)
        nativeRoots_.push_back(object);
}

void Mutator::queueOverwritten(VObject& object)
{
    writeQueue_.push_back(&object);
    if (writeQueue_.size() < writeQueueLength)
        return;
    Collector::instance->acceptWrites(writeQueue_);
    Collector::instance->noteAllocation(writeQueueLength * sizeof(VObject*));
}

} // namespace velt
