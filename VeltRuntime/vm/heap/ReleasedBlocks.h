// The memory of the buffers whose objects the collector's thread destroys, on its way back to the program.
//
// A free takes the lock of the arena from which its block came. Freed on the collector's thread, the buffers of a
// program that joins long texts made that thread and the program wait for each other's lock at nearly every buffer,
// which took most of their time. So the collector's thread holds the small blocks that it releases, and hands them over
// after each collection; the program frees them when it next makes a buffer, and gets the same memory back at once.
// What it has not taken by the next collection, the collector frees. A large block has pages of its own, whose free
// takes no such lock, and goes back at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace velt {

class ReleasedBlocks {
public:
    /// Makes the calling thread hold the blocks that it releases, until it hands them over.
    static void holdOnThisThread() { isHolding_ = true; }
    /// Gives false, having done nothing, on a thread that does not hold its blocks and for a large block.
    static bool hold(void* block, std::size_t size) noexcept
    {
        if (!isHolding_ || size > largestHeldBlock)
            return false;
        try {
            held_.push_back(block);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    /// For the holding thread, after a collection.
    static void handOver();
    /// For any thread. It costs one load while nothing has been handed over.
    static void freeHandedOver()
    {
        if (isHandedOver_.load(std::memory_order_relaxed)) [[unlikely]]
            freeAll(handedOver());
    }
    /// Once the holding thread has ended.
    static void freeEverything();

private:
    /// Below the least size for which the C library maps pages of their own.
    static constexpr std::size_t largestHeldBlock = std::size_t{64} << 10;

    static std::vector<void*> handedOver();
    static void freeAll(const std::vector<void*>& blocks);

    static constinit inline thread_local bool isHolding_ = false;
    static inline std::vector<void*> held_;
    static inline std::mutex mutex_;
    static inline std::vector<void*> handedOver_;
    static inline std::atomic<bool> isHandedOver_ = false;
};

} // namespace velt
