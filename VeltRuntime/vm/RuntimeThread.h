// The threads that the runtime starts for itself: those of a program and the collector's.
#pragma once

namespace velt {

/// Makes the calling thread one of the runtime's own, from which every call of an export is refused as one from inside
/// the runtime. An applet's threads and the collector's run on between its events, when no call holds the runtime, and
/// a shutdown from one of them would wait for that thread itself.
void markRuntimeThread();
bool isRuntimeThread();

} // namespace velt
