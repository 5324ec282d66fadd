// The loop behind `BaseWindow.run`, which turns what happens to a thread's windows into calls of their event methods.
#pragma once

#include "common/OpenWindows.h"

namespace velt {

/// Dispatches the events of the calling thread's windows, and sends them `idle` whenever none waits. It returns when a
/// window is closed, none is left, the thread asks for it, or the program fails or is stopped.
void runMessageLoop(const OpenWindows& windows);

/// Ends the calling thread's innermost loop once the current event is handled, or else the next loop that it runs.
void quitMessageLoop();

/// Forgets a wish to quit that an earlier run has left on the calling thread.
void resetMessageLoop();

} // namespace velt
