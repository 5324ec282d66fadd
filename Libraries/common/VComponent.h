// The native object of `Component`: what receives events and hands them to a program's methods.
#pragma once

#include "velt/VGraphics.h"
#include "velt/VLibInterface.h"

#include <array>
#include <initializer_list>

namespace velt {

/// Each value is the slot of the event's method in the method table of a component's class.
enum class ComponentEvent : u32 {
    Close = 1,
    Idle,
    Init,
    KeyDown,
    MouseButtonDown,
    MouseButtonUp,
    MouseMove,
    Paint,
    Size,
};

class VComponent : public VObject {
public:
    static constexpr const char16_t* className = u"Library.VGX.Component";

    explicit VComponent(VClass* cls) : VObject(cls) {}

    std::u16string getText() const override { return u"Component"; }
    virtual void onFocusEvent(u32 focused) { focused_ = focused; }

    // Each runs the event's method on this object, and gives the result of the invocation.
    virtual u32 callCloseVirtualCallback() { return callEventMethod(ComponentEvent::Close); }
    virtual u32 callIdleVirtualCallback() { return callEventMethod(ComponentEvent::Idle); }
    virtual u32 callInitVirtualCallback() { return callEventMethod(ComponentEvent::Init); }
    virtual u32 callKeyDownVirtualCallback(u32 key) { return callEventMethod(ComponentEvent::KeyDown, {key}); }
    virtual u32 callMouseButtonDownVirtualCallback(u32 button)
    {
        return callEventMethod(ComponentEvent::MouseButtonDown, {button});
    }
    virtual u32 callMouseButtonUpVirtualCallback(u32 button)
    {
        return callEventMethod(ComponentEvent::MouseButtonUp, {button});
    }
    virtual u32 callMouseMoveVirtualCallback(u32 x, u32 y)
    {
        return callEventMethod(ComponentEvent::MouseMove, {x, y});
    }
    virtual u32 callPaintVirtualCallback() { return callEventMethod(ComponentEvent::Paint); }
    virtual u32 callSizeVirtualCallback(u32 width, u32 height)
    {
        return callEventMethod(ComponentEvent::Size, {width, height});
    }

    /// Runs the event's static handler when one is set, and its method otherwise. Gives false when the program has
    /// failed or is being stopped.
    bool send(ComponentEvent event, std::initializer_list<u32> arguments = {});

    /// A handler is a static method whose parameters are the component and then the event's integers. `init`
    /// comes before one can be set.
    void setEventHandler(ComponentEvent event, VMethodAbstract* handler) { eventHandlers_[indexOf(event)] = handler; }

    /// Whether the event leads to anything but the empty method of `Component`.
    bool listensTo(ComponentEvent event) const;

    /// The attribute `graphics`, which a program can change.
    VGraphics* graphics() const;

protected:
    /// Gives false when the class's method table is too short to hold them.
    bool takeEventMethods();
    /// Puts new graphics for the window into the attribute.
    void createGraphics(u32 window);

private:
    static constexpr std::size_t eventCount = static_cast<std::size_t>(ComponentEvent::Size);
    static constexpr std::size_t indexOf(ComponentEvent event) { return static_cast<std::size_t>(event) - 1; }

    u32 callVirtualCallback(ComponentEvent event, const u32* arguments);
    u32 callEventMethod(ComponentEvent event, std::initializer_list<u32> arguments = {});

    u32 focused_ = 0;
    std::array<VMethodAbstract*, eventCount> eventMethods_{};
    std::array<VMethodAbstract*, eventCount> eventHandlers_{};
};

} // namespace velt
