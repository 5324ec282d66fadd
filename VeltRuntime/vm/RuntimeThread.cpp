#include "vm/RuntimeThread.h"

namespace velt {
namespace {

constinit thread_local bool isMarked = false;

} // namespace

void markRuntimeThread()
{
    isMarked = true;
}

bool isRuntimeThread()
{
    return isMarked;
}

} // namespace velt
