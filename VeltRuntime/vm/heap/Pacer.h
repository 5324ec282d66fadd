// Decides when the collector works and when the program must wait for it, so that both time and memory stay bounded.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace velt {

class Pacer {
public:
    using Clock = std::chrono::steady_clock;

    void start(bool neverRests);
    void stop();

    /// Gives whether the collector has fallen behind, in which case the thread should soon call `waitForCollector`.
    bool noteAllocation(std::size_t bytes);
    void waitForCollector();

    /// For the collector's thread. False once it is to stop.
    bool waitUntilDue();
    void noteSnapshot(Clock::duration pause);
    void noteLiveBytes(std::size_t bytes);

    std::size_t allocatedSinceSnapshot() const { return allocated_; }
    /// How much the program may allocate before the next collection.
    std::size_t budget() const { return budget_; }
    bool isHeapSmall() const { return budget_ <= 2 * leastBudget; }

private:
    static constexpr std::size_t leastBudget = std::size_t{4} << 20;

    bool isDue() const { return allocated_ >= budget_; }
    bool isBehind() const { return isRunning_ && allocated_ >= budget_ + budget_ / 2; }
    void announceChange();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<std::size_t> allocated_ = 0;
    std::atomic<std::size_t> budget_ = leastBudget;
    std::atomic<bool> isRunning_ = false;
    std::atomic<Clock::duration> lastPause_{};
    bool neverRests_ = false;
};

} // namespace velt
