/*
 * Runs GLEW's initialisation under a lock until it first succeeds, then publishes that in an
 * atomic flag, which `callEntryPoint` can test without the lock.
 */
#include "EntryPoints.h"

#include <atomic>
#include <mutex>

namespace velt {
namespace {

std::mutex resolving;
std::atomic<bool> resolved = false;

} // namespace

void resolveEntryPoints()
{
    const std::lock_guard lock(resolving);
    if (!resolved)
        resolved = VELT_GRAPHICS(glewInit)() == GLEW_OK;
}

bool entryPointsAreResolved()
{
    return resolved;
}

GLint integerState(GLenum name)
{
    GLint value = 0;
    VELT_GRAPHICS(glGetIntegerv)(name, &value);
    return value;
}

} // namespace velt
