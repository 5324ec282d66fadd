/*
 * Puts a child window over the control's, creates the applet in it and turns window events into
 * calls to the runtime. open() returns a window already matched to the control's size; run() then
 * creates the applet, reports that size, and loops over the queued events, one idle call and a
 * short wait. forward() maps one event to one runtime call, and its false ends the loop as a
 * failure.
 */
#include "AppletWindow.h"

#include "platform/x11/Embedding.h"
#include "platform/x11/GLVisual.h"

namespace velt {
namespace {

using Kind = platform::WindowEvent::Kind;

/// The pause after an idle event, which keeps an applet with nothing to do from taking a whole processor.
constexpr std::chrono::milliseconds idlePause{10};

} // namespace

std::unique_ptr<AppletWindow> AppletWindow::open(const std::shared_ptr<platform::DisplayConnection>& connection,
                                                 platform::WindowId control)
{
    // X fixes a window's visual when the window is created, so it has to be chosen first.
    const unsigned long visual = chooseGLVisual(*connection);
    std::optional<platform::WindowSize> size = sizeOfWindow(*connection, control);
    auto window =
        size ? platform::NativeWindow::open(connection, {.size = *size, .parent = control, .visual = visual}) : nullptr;
    if (!window)
        return nullptr;
    // The control fits only the windows that it already has, so a resize during the last lines has passed this one by.
    for (auto now = sizeOfWindow(*connection, control); now && now != size; now = sizeOfWindow(*connection, control)) {
        placeWindow(*connection, window->id(), {0, 0}, *now);
        // If 300x200 has become 320x240, the window is placed once, and the loop ends when the
        // next reading is 320x240 again.
        size = now;
    }
    return std::make_unique<AppletWindow>(std::move(window));
}

AppletWindow::AppletWindow(std::unique_ptr<platform::NativeWindow> window)
    : window_(std::move(window)), component_{0, window_->id()}
{
}

bool AppletWindow::run(VSchedulerBase* scheduler, u32 appletClass)
{
    const platform::WindowSize size = window_->size();
    // The applet must exist before it can be told its size. It is given the address of
    // `component_`, so this object has to stay in place while the applet uses it.
    if (!createApplet(appletClass, &component_) || !callSizeCtl(scheduler, size.width, size.height))
        return false;
    while (true) {
        // The queue is emptied before each idle call. Destroyed is tested first and never
        // forwarded, and it is the one way to return true.
        while (const std::optional<platform::WindowEvent> event = window_->nextEvent())
            if (event->kind == Kind::Destroyed || !forward(scheduler, *event))
                return event->kind == Kind::Destroyed;
        if (!callIdleCtl(scheduler))
            return false;
        window_->connection().waitForEvents(idlePause);
    }
}

bool AppletWindow::forward(VSchedulerBase* scheduler, const platform::WindowEvent& event)
{
    switch (event.kind) {
    case Kind::Focus:
        onFocusEventCtl(scheduler, event.first);
        return true;
    case Kind::KeyDown:
        return callKeyDownCtl(scheduler, event.first);
    case Kind::MouseButtonDown:
        // An embedded window doesn't get the keyboard focus from the window manager, so a click
        // has to take it.
        giveFocus(window_->connection(), window_->id());
        return callMouseButtonDownCtl(scheduler, event.first);
    case Kind::MouseButtonUp:
        return callMouseButtonUpCtl(scheduler, event.first);
    case Kind::MouseMove:
        return callMouseMoveCtl(scheduler, event.first, event.second);
    case Kind::Paint:
        return callPaintCtl(scheduler);
    case Kind::Size:
        return callSizeCtl(scheduler, event.first, event.second);
    default:
        return true;
    }
}

} // namespace velt
