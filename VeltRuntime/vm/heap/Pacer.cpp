#include "vm/heap/Pacer.h"

#include <algorithm>

namespace velt {

void Pacer::start(bool neverRests)
{
    neverRests_ = neverRests;
    isRunning_ = true;
}

void Pacer::stop()
{
    isRunning_ = false;
    announceChange();
}

bool Pacer::noteAllocation(std::size_t bytes)
{
    // A budget that changes at this moment is no matter: the collector looks again after it has set one.
    const std::size_t before = allocated_.fetch_add(bytes);
    if (before < budget_ && isDue())
        announceChange();
    return isBehind();
}

void Pacer::waitForCollector()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !isBehind(); });
}

bool Pacer::waitUntilDue()
{
    // Even a collector that never rests lets the program run a few instructions between two collections, and for as
    // long as it was held up: a deep stack would otherwise be read again for every few frames that it gains.
    const Clock::duration breath = std::max<Clock::duration>(std::chrono::microseconds(50), lastPause_);

    std::unique_lock lock(mutex_);
    const auto isCalledFor = [this] { return isDue() || !isRunning_; };
    if (neverRests_)
        changed_.wait_for(lock, breath, isCalledFor);
    else
        changed_.wait(lock, isCalledFor);
    return isRunning_;
}

void Pacer::noteSnapshot(Clock::duration pause)
{
    lastPause_ = pause;
    allocated_ = 0;
    announceChange();
}

void Pacer::noteLiveBytes(std::size_t bytes)
{
    budget_ = std::max(leastBudget, bytes);
    announceChange();
}

void Pacer::announceChange()
{
    const std::lock_guard lock(mutex_);
    changed_.notify_all();
}

} // namespace velt
