/*
 * Keeps two flags for each thread, one set for good and one switched on and off, and answers from
 * them.
 */
#include "vm/RuntimeThread.h"

namespace velt {
namespace {

constinit thread_local bool isMarked = false;
constinit thread_local bool holdsRuntime = false;

} // namespace

void markRuntimeThread()
{
    isMarked = true;
}

bool isRuntimeThread()
{
    return isMarked;
}

void setHoldsRuntime(bool holds)
{
    holdsRuntime = holds;
}

bool doesRuntimeWork()
{
    return isMarked || holdsRuntime;
}

} // namespace velt
