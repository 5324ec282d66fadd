#include "vm/host/RuntimeClaim.h"

#include "vm/RuntimeThread.h"
#include "vm/host/Guarded.h"

#include <atomic>

namespace velt {
namespace {

/// Its release and acquire also hand what one call has done to the next, when the two come from different threads.
std::atomic<bool> isClaimed = false;

bool claim()
{
    bool wasClaimed = false;
    return !isRuntimeThread() && isClaimed.compare_exchange_strong(wasClaimed, true, std::memory_order_acquire);
}

} // namespace

RuntimeClaim::RuntimeClaim() : isHeld_(claim())
{
    if (!isHeld_)
        guarded([] { runtimeError(u"THE RUNTIME IS ALREADY IN USE"); });
}

RuntimeClaim::~RuntimeClaim()
{
    if (isHeld_)
        isClaimed.store(false, std::memory_order_release);
}

} // namespace velt
