#include "VeltControl/InPlaceControl.h"

namespace velt {

HResult InPlaceControl::SetClientSite(IOleClientSite* site)
{
    site_ = site;
    return HResult::Ok;
}

HResult InPlaceControl::DoVerb(Verb verb)
{
    if (verb != Verb::InPlaceActivate)
        return HResult::InvalidArgument;
    return window_ ? HResult::Ok : activateInPlace();
}

HResult InPlaceControl::activateInPlace()
{
    const auto site = site_.as<IOleInPlaceSite>();
    const auto loop = queryService<IMessageLoop>(site_);
    u32 parent = 0;
    Rect position{};
    if (!site || !loop || failed(site->GetWindow(parent)) || failed(site->GetWindowContext(position)))
        return HResult::Fail;
    window_ = ControlWindow::create(parent, position, *loop, *this);
    if (window_)
        onCreate();
    return resultOf(window_ != nullptr);
}

HResult InPlaceControl::GetExtent(Extent& extent)
{
    extent = extent_;
    return HResult::Ok;
}

HResult InPlaceControl::SetExtent(Extent extent)
{
    extent_ = extent;
    return HResult::Ok;
}

HResult InPlaceControl::GetWindow(u32& window)
{
    window = window_ ? window_->handle() : 0;
    return resultOf(window_ != nullptr);
}

HResult InPlaceControl::SetObjectRects(const Rect& position)
{
    if (window_)
        window_->move(position);
    return HResult::Ok;
}

HResult InPlaceControl::InPlaceDeactivate()
{
    if (window_)
        onDestroy();
    window_.reset();
    return HResult::Ok;
}

void* InPlaceControl::findInterface(const Guid& wanted)
{
    void* found = IOleObject::findInterface(wanted);
    return found ? found : IOleInPlaceObject::findInterface(wanted);
}

} // namespace velt
