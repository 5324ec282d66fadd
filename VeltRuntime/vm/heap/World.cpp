/*
 * Counts the threads in the heap and runs the work of a pause when that count is zero. One mutex
 * guards the count, the list of threads and the pending work, and one condition variable announces
 * every change that somebody waits for. A thread that wants to enter during a pause waits until
 * the work is done.
 */
#include "vm/heap/World.h"

namespace velt {

void World::join(Mutator& mutator)
{
    std::unique_lock lock(mutex_);
    mutators_.push_back(&mutator);
    enter(lock);
}

void World::part(Mutator& mutator)
{
    const std::lock_guard lock(mutex_);
    std::erase(mutators_, &mutator);
    leave();
}

void World::enterHeap()
{
    std::unique_lock lock(mutex_);
    enter(lock);
}

void World::leaveHeap()
{
    const std::lock_guard lock(mutex_);
    leave();
}

void World::pause(const Work& work)
{
    std::unique_lock lock(mutex_);
    // Those whom the last pause held up get their turn first, or they might never run.
    changed_.wait(lock, [this] { return waitingToEnter_ == 0; });
    work_ = &work;
    for (Mutator* mutator : mutators_)
        mutator->interrupt();
    // With nobody in the heap the work runs here, on the pausing thread. With two threads inside,
    // the count goes from 2 to 1 to 0 and the second to leave runs it. The caller must not be in
    // the heap itself, or the count never reaches zero.
    doWorkIfAllHaveLeft();
    changed_.wait(lock, [this] { return work_ == nullptr; });
}

void World::enter(std::unique_lock<std::mutex>& lock)
{
    if (work_) {
        ++waitingToEnter_;
        changed_.wait(lock, [this] { return work_ == nullptr; });
        // The last of those held up wakes a next pause, which waits for this count to be zero.
        if (--waitingToEnter_ == 0)
            changed_.notify_all();
    }
    ++inHeap_;
}

void World::leave()
{
    --inHeap_;
    doWorkIfAllHaveLeft();
}

void World::doWorkIfAllHaveLeft() noexcept
{
    // The caller holds the mutex throughout the work, so no thread can enter, join or part
    // meanwhile.
    if (!work_ || inHeap_ != 0)
        return;
    (*work_)(mutators_);
    work_ = nullptr;
    changed_.notify_all();
}

} // namespace velt
