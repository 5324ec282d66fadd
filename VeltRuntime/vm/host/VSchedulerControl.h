// The scheduler of an applet, which runs whenever its host hands it an event.
#pragma once

#include "model/VClass.h"
#include "velt/VGraphics.h"
#include "vm/host/VSchedulerBase.h"

namespace velt {

/// Each is the slot of its method in the v-table of `Library.VGX.Applet`.
enum class AppletEvent : u32 { Close = 1, Idle, Init, KeyDown, MouseButtonDown, MouseButtonUp, MouseMove, Paint, Size };

class VSchedulerControl final : public VSchedulerBase {
public:
    /// The calling thread becomes the main thread, on which every event is sent.
    bool createApplet(u32 classId, HostComponent* host);
    /// Closes the applet first.
    void stop() override;

    /// False when there is no applet or its method fails. Once the program has stopped, no bytecode runs any more.
    template <class... Arguments>
    bool send(AppletEvent event, Arguments... arguments)
    {
        return applet_ && invoke(*applet_->getClass()->vTable()[static_cast<u32>(event)], arguments...);
    }
    u32 onFocusEvent(u32 focus) { return applet_ ? applet_->onFocusEvent(focus) : 0; }

private:
    template <class... Arguments>
    bool invoke(const VMethodAbstract& method, Arguments... arguments)
    {
        return !isFailure(method.invokeVoid(applet_, method.frameWith(arguments...)));
    }

    bool instantiate(VClass& cls);
    void connectTo(HostComponent* host);
    bool runDefaultConstructor();

    /// Pinned from its creation to the stop.
    VAppletBase* applet_ = nullptr;
};

} // namespace velt
