// The threads of the program, and the pauses in which none of them is in the heap.
#pragma once

#include "vm/Mutator.h"

#include <condition_variable>
#include <functional>
#include <mutex>

namespace velt {

class World {
public:
    using Mutators = std::vector<Mutator*>;
    using Work = std::function<void(const Mutators&)>;

    /// The thread is in the heap after `join`, and must be so for `part`.
    void join(Mutator& mutator);
    void part(Mutator& mutator);

    void enterHeap();
    void leaveHeap();

    /// Has the work done while no thread is in the heap, by the last one to leave it. One pause at a time.
    void pause(const Work& work);

private:
    void enter(std::unique_lock<std::mutex>& lock);
    void leave();
    void doWorkIfAllHaveLeft() noexcept;

    std::mutex mutex_;
    std::condition_variable changed_;
    Mutators mutators_;
    const Work* work_ = nullptr;
    std::size_t inHeap_ = 0;
    std::size_t waitingToEnter_ = 0;
};

} // namespace velt
