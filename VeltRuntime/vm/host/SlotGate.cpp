/*
 * Narrows the gate for shutdown and waits for the calls that are still counted. A call counts
 * itself before it reads the stage, and narrowing stores the stage before it reads the count, so
 * at least one of the two sees the other. The stages run from admitOnlyThisThread to close, then
 * to open for the next start.
 */
#include "vm/host/SlotGate.h"

#include <thread>

namespace velt::slotGate {
namespace {

/// The calls that run bytecode which the calling thread has under way. Shutdown does not wait for its own.
constinit thread_local u32 ownCallsUnderWay = 0;
constinit thread_local bool isShuttingDownHere = false;

void narrowTo(Stage narrower)
{
    stage.store(narrower, std::memory_order_seq_cst);
    // With two calls counted, one of them this thread's own, the loop ends at 1; waiting for 0
    // would hang.
    while (callsUnderWay.load(std::memory_order_seq_cst) > ownCallsUnderWay)
        std::this_thread::yield();
}

} // namespace

bool admitDuringShutdown(Stage seen) noexcept
{
    return seen == Stage::OwnerOnly && isShuttingDownHere;
}

void refuse() noexcept
{
    callsUnderWay.fetch_sub(1, std::memory_order_release);
}

bool hasOwnCallsUnderWay() noexcept
{
    return ownCallsUnderWay != 0;
}

void admitOnlyThisThread()
{
    isShuttingDownHere = true;
    narrowTo(Stage::OwnerOnly);
}

void close()
{
    isShuttingDownHere = false;
    narrowTo(Stage::Closed);
}

void open()
{
    stage.store(Stage::Open, std::memory_order_seq_cst);
}

} // namespace velt::slotGate

namespace velt {

SlotCall::SlotCall(Reentry) noexcept
    : isCounted_(!doesRuntimeWork()), isAdmitted_(isCounted_ ? enter() : slotGate::admits()),
      isReentrant_(isAdmitted_ && isCounted_)
{
    if (isReentrant_)
        ++slotGate::ownCallsUnderWay;
}

void SlotCall::leaveReentrant() noexcept
{
    --slotGate::ownCallsUnderWay;
}

} // namespace velt
