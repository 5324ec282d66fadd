#include "vm/host/RuntimeClaim.h"

#include "vm/RuntimeThread.h"
#include "vm/host/Guarded.h"
#include "vm/host/SlotGate.h"

#include <atomic>

namespace velt {
namespace {

/// Its release and acquire also hand what one call has done to the next, when the two come from different threads.
std::atomic<bool> isClaimed = false;

/// A thread of a library's own that is inside a call of bytecode through a slot is inside the runtime too, whatever
/// holds it meanwhile: a shutdown from there would free the method that it runs.
bool claim()
{
    bool wasClaimed = false;
    return !isRuntimeThread() && !slotGate::hasOwnCallsUnderWay() &&
           isClaimed.compare_exchange_strong(wasClaimed, true, std::memory_order_acquire);
}

} // namespace

RuntimeClaim::RuntimeClaim() : isHeld_(claim())
{
    if (isHeld_)
        setHoldsRuntime(true);
    else
        guarded([] { runtimeError(u"THE RUNTIME IS ALREADY IN USE"); });
}

RuntimeClaim::~RuntimeClaim()
{
    if (!isHeld_)
        return;
    setHoldsRuntime(false);
    isClaimed.store(false, std::memory_order_release);
}

} // namespace velt
