// What libVeltRuntime.so offers to a host program. The runtime serves one use at a time: an application, the compiler
// or an applet. It takes one call at a time too: a call while another is under way, from another thread or from
// inside that call (a reader, a native method), is refused with "THE RUNTIME IS ALREADY IN USE" and changes nothing.
// Failures are printed on the standard output, and no exception leaves these functions. A null name names no file, a
// null reader has no file to give, and null data of any size but 0 is refused.
#pragma once

#include "velt/Basics.h"

namespace velt {

class VSchedulerBase;

/// Gives a whole file in a malloc'd buffer, which the runtime frees, or null. The empty name says that loading is over.
using VFileReader = u8* (*)(const char16_t* fileName, u32* size);

/// The start of the host's own record of the window in which an applet draws.
struct HostComponent {
    u32 reserved;
    u32 window;
};

/// Runs the `main` of a source file (.velt) or of a class document (.class).
VELT_EXPORT bool runApplication(const char16_t* fileName, int argc, const char16_t* const* argv);

// The compiler: `initCompiler`, any number of `compileFile`, `shutdownCompiler`.
VELT_EXPORT bool initCompiler();
VELT_EXPORT bool compileFile(const char16_t* sourceFile, const char16_t* outputDirectory);
VELT_EXPORT void shutdownCompiler();

// An applet: the next four in this order, then events, then `shutdownControl`. From `createApplet` on, all are called
// on one thread. `loadApplet` gives the applet's class id, or 0.
VELT_EXPORT bool initControl();
VELT_EXPORT VSchedulerBase* getScheduler();
VELT_EXPORT u32 loadApplet(VFileReader reader, const char16_t* fileName, const u8* data, u32 size);
VELT_EXPORT bool createApplet(u32 classId, HostComponent* host);
VELT_EXPORT bool callIdleCtl(VSchedulerBase* scheduler);
VELT_EXPORT bool callPaintCtl(VSchedulerBase* scheduler);
VELT_EXPORT bool callKeyDownCtl(VSchedulerBase* scheduler, u32 key);
VELT_EXPORT bool callMouseButtonDownCtl(VSchedulerBase* scheduler, u32 button);
VELT_EXPORT bool callMouseButtonUpCtl(VSchedulerBase* scheduler, u32 button);
VELT_EXPORT bool callMouseMoveCtl(VSchedulerBase* scheduler, u32 x, u32 y);
VELT_EXPORT bool callSizeCtl(VSchedulerBase* scheduler, u32 width, u32 height);
VELT_EXPORT u32 onFocusEventCtl(VSchedulerBase* scheduler, u32 focus);
VELT_EXPORT void shutdownControl();

} // namespace velt
