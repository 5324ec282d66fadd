// The part of a control that sits in a container: its site, its extent, and the window that it has while it is active.
#pragma once

#include "VeltControl/ControlWindow.h"
#include "com/ControlInterfaces.h"

namespace velt {

class InPlaceControl : public IOleObject, public IOleInPlaceObject, private ControlWindow::Messages {
public:
    HResult SetClientSite(IOleClientSite* site) override;
    HResult DoVerb(Verb verb) override;
    HResult GetExtent(Extent& extent) override;
    HResult SetExtent(Extent extent) override;

    HResult GetWindow(u32& window) override;
    HResult SetObjectRects(const Rect& position) override;
    HResult InPlaceDeactivate() override;

protected:
    ~InPlaceControl() = default;

    virtual void onCreate() = 0;

    const ComPtr<IOleClientSite>& clientSite() const { return site_; }
    Extent& extent() { return extent_; }
    /// There is one from `onCreate` to `onDestroy`.
    ControlWindow& window() { return *window_; }

    void* findInterface(const Guid& wanted);

private:
    HResult activateInPlace();

    ComPtr<IOleClientSite> site_;
    Extent extent_{5080, 5080};
    std::unique_ptr<ControlWindow> window_;
};

} // namespace velt
