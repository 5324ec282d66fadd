// Calls each export of the runtime once, as a host or a library that has lost its place would.
#pragma once

#include "velt/Exports.h"

namespace velt::test {

/// How many of the 17 calls gave anything but their failure. Where the runtime is already in use, each of them is
/// refused with a message. The shutdowns come last, since one that were obeyed would end the caller's own use.
inline int callEveryExport()
{
    const char16_t* const noArguments[] = {nullptr};
    const u8 nothing = 0;
    int answered = 0;
    answered += runApplication(u"Missing.velt", 0, noArguments);
    answered += initCompiler();
    answered += compileFile(u"Missing.velt", u"");
    answered += initControl();
    answered += getScheduler() != nullptr;
    answered += loadApplet(nullptr, u"Missing.velt", &nothing, 0) != 0;
    answered += createApplet(0, nullptr);
    answered += callIdleCtl(nullptr);
    answered += callPaintCtl(nullptr);
    answered += callKeyDownCtl(nullptr, 1);
    answered += callMouseButtonDownCtl(nullptr, 1);
    answered += callMouseButtonUpCtl(nullptr, 1);
    answered += callMouseMoveCtl(nullptr, 1, 1);
    answered += callSizeCtl(nullptr, 1, 1);
    answered += onFocusEventCtl(nullptr, 1) != 0;
    shutdownCompiler();
    shutdownControl();
    return answered;
}

} // namespace velt::test
