// The window that the applet draws in, which fills the control's, and the loop that hands its events to the runtime.
#pragma once

#include "platform/x11/NativeWindow.h"
#include "velt/Exports.h"

namespace velt {

class AppletWindow {
public:
    /// Null when the control's window has gone.
    static std::unique_ptr<AppletWindow> open(const std::shared_ptr<platform::DisplayConnection>& connection,
                                              platform::WindowId control);

    explicit AppletWindow(std::unique_ptr<platform::NativeWindow> window);

    /// Creates the applet, and runs it until the window goes with the control's. False as soon as the applet fails.
    bool run(VSchedulerBase* scheduler, u32 appletClass);

private:
    bool forward(VSchedulerBase* scheduler, const platform::WindowEvent& event);

    std::unique_ptr<platform::NativeWindow> window_;
    HostComponent component_;
};

} // namespace velt
