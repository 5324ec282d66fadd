// The gate through which every call of a native library enters the runtime. Shutdown narrows it before it frees what
// the calls use, and waits until the calls under way have ended; a slot that the gate refuses answers as it does for
// something missing.
#pragma once

#include "velt/Basics.h"
#include "vm/RuntimeThread.h"

#include <atomic>

namespace velt {

namespace slotGate {

enum class Stage : u8 {
    Open,
    /// The program's threads have ended. Only the thread that shuts down is admitted, for the destructors that its
    /// collections run.
    OwnerOnly,
    /// Nothing is admitted, until the next start.
    Closed,
};

inline std::atomic<Stage> stage = Stage::Open;
inline std::atomic<u32> callsUnderWay = 0;

/// Admits a call that the gate, narrowed already, may still let in.
bool admitDuringShutdown(Stage seen) noexcept;
/// Refuses a call that was counted but is not admitted.
void refuse() noexcept;
/// Whether the calling thread has a call of bytecode through a slot under way.
bool hasOwnCallsUnderWay() noexcept;

/// For a slot that uses nothing that shutdown frees: looking at the gate is enough, and costs nothing.
inline bool admits() noexcept
{
    const Stage seen = stage.load(std::memory_order_relaxed);
    return seen == Stage::Open || admitDuringShutdown(seen);
}

/// From here on only the calling thread is admitted. Returns once no other thread's call is under way.
void admitOnlyThisThread();
/// From here on nothing is admitted. Returns once no call is under way.
void close();
/// For the next start.
void open();

} // namespace slotGate

/// One call of a slot, counted while it is under way. Entering costs one atomic increment and one load, and leaving one
/// decrement: the counter is what lets shutdown wait, and the order of the increment before the load is what keeps a
/// call from slipping past a gate that narrows meanwhile. A thread that does the runtime's own work, which shutdown
/// ends or which shuts down itself, only looks at the gate, so that the collector, the registration of new objects and
/// native methods on the program's threads share no counter.
class SlotCall {
public:
    /// For the slots that run bytecode, from which a host's export may be called: shutdown waits for no call that its
    /// own thread has under way.
    enum Reentry { mayReenter };

    SlotCall() noexcept : isCounted_(!doesRuntimeWork()), isAdmitted_(isCounted_ ? enter() : slotGate::admits()) {}
    explicit SlotCall(Reentry) noexcept;
    ~SlotCall()
    {
        if (isAdmitted_ && isCounted_)
            leave();
    }
    SlotCall(const SlotCall&) = delete;
    SlotCall& operator=(const SlotCall&) = delete;

    explicit operator bool() const { return isAdmitted_; }

private:
    void leave() noexcept
    {
        if (isReentrant_)
            leaveReentrant();
        slotGate::callsUnderWay.fetch_sub(1, std::memory_order_release);
    }
    void leaveReentrant() noexcept;

    static bool enter() noexcept
    {
        slotGate::callsUnderWay.fetch_add(1, std::memory_order_seq_cst);
        const slotGate::Stage seen = slotGate::stage.load(std::memory_order_seq_cst);
        if (seen == slotGate::Stage::Open || slotGate::admitDuringShutdown(seen)) [[likely]]
            return true;
        slotGate::refuse();
        return false;
    }

    bool isCounted_;
    bool isAdmitted_;
    bool isReentrant_ = false;
};

} // namespace velt
