// The threads that the runtime starts for itself: those of a program and the collector's.
#pragma once

namespace velt {

/// Makes the calling thread one of the runtime's own, from which every call of an export is refused as one from inside
/// the runtime. An applet's threads and the collector's run on between its events, when no call holds the runtime, and
/// a shutdown from one of them would wait for that thread itself.
void markRuntimeThread();
bool isRuntimeThread();

/// Marks the calling thread, while it holds the runtime in a call of an export, as one that does the runtime's work.
void setHoldsRuntime(bool holds);
/// Whether the calling thread is one of the runtime's own or holds the runtime. Such a thread has ended, or is the one
/// that shuts down, before shutdown frees anything, so a slot that it calls need not be counted while under way.
bool doesRuntimeWork();

} // namespace velt
