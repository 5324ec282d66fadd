/*
 * Moves blocks from the holding thread's own list to a shared one, from which the first thread
 * that asks takes and frees them all.
 */
#include "vm/heap/ReleasedBlocks.h"

#include <cstdlib>
#include <utility>

namespace velt {

void ReleasedBlocks::handOver()
{
    if (held_.empty())
        return;
    // The lock guards the shared list alone; held_ has none, so only the holding thread may call
    // this while it runs.
    const std::lock_guard lock(mutex_);
    handedOver_.insert(handedOver_.end(), held_.begin(), held_.end());
    held_.clear();
    isHandedOver_.store(true, std::memory_order_relaxed);
}

void ReleasedBlocks::freeEverything()
{
    freeAll(std::exchange(held_, {}));
    freeAll(handedOver());
}

std::vector<void*> ReleasedBlocks::handedOver()
{
    const std::lock_guard lock(mutex_);
    isHandedOver_.store(false, std::memory_order_relaxed);
    // The list is taken out whole, so that the frees run after the lock is released.
    return std::exchange(handedOver_, {});
}

void ReleasedBlocks::freeAll(const std::vector<void*>& blocks)
{
    for (void* block : blocks)
        std::free(block);
}

} // namespace velt
