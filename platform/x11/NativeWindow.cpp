/*
 * Creates an X window, introduces it to the window manager and turns its X events into
 * `WindowEvent`s. `open` constructs the window and then asks the server for its size, which shows
 * whether it came into being. `nextEvent` takes raw events from the shared connection and hands
 * them to `translate`, which drops those without a meaning for a program. The size kept here
 * follows the events taken, and mouse moves are judged by it.
 */
#include "platform/x11/NativeWindow.h"

#include "platform/x11/GraphicsStack.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/Visuals.h"

#include <algorithm>
#include <utility>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace velt::platform {
namespace {

using Kind = WindowEvent::Kind;

/// The largest surface that OpenGL drivers commonly draw into.
constexpr int maxExtent = 16384;
constexpr long wantedEvents = ExposureMask | StructureNotifyMask | FocusChangeMask | KeyPressMask | ButtonPressMask |
                              ButtonReleaseMask | PointerMotionMask;

// Shift and Num Lock play no part, since the column picks the symbol. A keypad key with XK_KP_Home
// in column 0, which has no code, and XK_KP_7 in column 1 gives 0x67.
std::optional<WindowEvent> keyEvent(XKeyEvent& event)
{
    // The digits of the keypad, and on some keyboards those of the top row, are the second symbol of their key.
    for (const int column : {0, 1}) {
        if (const auto code = keyCodeOf(VELT_GRAPHICS(XLookupKeysym)(&event, column)))
            return WindowEvent{Kind::KeyDown, *code};
    }
    return std::nullopt;
}

std::optional<WindowEvent> onlyIf(bool condition, Kind kind, int first = 0, int second = 0)
{
    if (!condition)
        return std::nullopt;
    return WindowEvent{kind, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second)};
}

/// The wheel arrives as further buttons.
std::optional<WindowEvent> buttonEvent(Kind kind, const XButtonEvent& event)
{
    return onlyIf(event.button <= Button3, kind, static_cast<int>(event.button) - Button1);
}

/// While a button is held, the server also reports places outside the window.
std::optional<WindowEvent> moveEvent(const XMotionEvent& event, WindowSize size)
{
    // In a window 640 wide, x runs from 0 to 639. Negative places must go, as `onlyIf` would turn
    // them into huge unsigned numbers.
    const bool inside = event.x >= 0 && event.y >= 0 && event.x < size.width && event.y < size.height;
    return onlyIf(inside, Kind::MouseMove, event.x, event.y);
}

} // namespace

std::unique_ptr<NativeWindow> NativeWindow::open(std::shared_ptr<DisplayConnection> connection,
                                                 const WindowOptions& options)
{
    auto window = std::make_unique<NativeWindow>(std::move(connection), options);
    // Creating a window only queues a request, whose failure isn't known yet. This question waits
    // for the server's answer.
    return sizeOfWindow(window->connection(), window->id()) ? std::move(window) : nullptr;
}

// X refuses a window without extent, so a width of 0 becomes 1, while 20000 becomes 16384.
NativeWindow::NativeWindow(std::shared_ptr<DisplayConnection> connection, const WindowOptions& options)
    : connection_(std::move(connection)), size_{std::clamp(options.size.width, 1, maxExtent),
                                                std::clamp(options.size.height, 1, maxExtent)}
{
    Display* display = connection_->display();
    const Window root = VELT_GRAPHICS(XDefaultRootWindow)(display);
    const VisualID screensOwn = VELT_GRAPHICS(XVisualIDFromVisual)(
        VELT_GRAPHICS(XDefaultVisual)(display, VELT_GRAPHICS(XDefaultScreen)(display)));
    const XVisualInfo visual = describeVisual(display, options.visual ? options.visual : screensOwn);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = whiteOf(visual);
    // A visual other than the parent's needs its own colormap and border pixel, or the server
    // answers with BadMatch. The border pixel is the 0 of the empty initialiser.
    attributes.colormap = colormap_ = VELT_GRAPHICS(XCreateColormap)(display, root, visual.visual, AllocNone);
    attributes.event_mask = wantedEvents;
    id_ = static_cast<WindowId>(VELT_GRAPHICS(XCreateWindow)(
        display, options.parent ? options.parent : root, 0, 0, size_.width, size_.height, 0, visual.depth, InputOutput,
        visual.visual, CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes));
    connection_->watch(id_);
    if (!options.parent)
        introduceToWindowManager(options.title);
    // Comes last, because window managers read the title, class and protocols when the window is
    // mapped.
    VELT_GRAPHICS(XMapWindow)(display, id_);
}

NativeWindow::~NativeWindow()
{
    connection_->unwatch(id_);
    VELT_GRAPHICS(XDestroyWindow)(connection_->display(), id_);
    VELT_GRAPHICS(XFreeColormap)(connection_->display(), colormap_);
    // Sends the requests above, which may still lie in Xlib's buffer, and waits until the server
    // has handled them.
    VELT_GRAPHICS(XSync)(connection_->display(), False);
}

void NativeWindow::introduceToWindowManager(const std::string& title)
{
    Display* display = connection_->display();
    const auto atom = [display](const char* name) { return VELT_GRAPHICS(XInternAtom)(display, name, False); };
    const auto* const text = reinterpret_cast<const unsigned char*>(title.data());
    const int length = static_cast<int>(title.size());
    const Atom utf8 = atom("UTF8_STRING");
    for (const char* property : {"WM_NAME", "_NET_WM_NAME"})
        VELT_GRAPHICS(XChangeProperty)(display, id_, atom(property), utf8, 8, PropModeReplace, text, length);

    std::string className = "GenericWindow";
    XClassHint hint{className.data(), className.data()};
    VELT_GRAPHICS(XSetClassHint)(display, id_, &hint);
    // Stays 0 in a window that has a parent, since that one is not introduced.
    closeRequest_ = atom("WM_DELETE_WINDOW");
    VELT_GRAPHICS(XSetWMProtocols)(display, id_, &closeRequest_, 1);
}

std::optional<WindowEvent> NativeWindow::nextEvent()
{
    // Passes over events without a translation, so an empty result means that none is left.
    for (XEvent event; connection_->takeEvent(id_, event);) {
        if (const auto translated = translate(event))
            return translated;
    }
    return std::nullopt;
}

std::optional<WindowEvent> NativeWindow::translate(XEvent& event)
{
    switch (event.type) {
    case ClientMessage:
        // The first test keeps a child window, whose `closeRequest_` is 0, from taking a message
        // that carries 0 as a request to close.
        return onlyIf(closeRequest_ && static_cast<Atom>(event.xclient.data.l[0]) == closeRequest_, Kind::Close);
    case DestroyNotify:
        return WindowEvent{Kind::Destroyed};
    case FocusIn:
    case FocusOut:
        return WindowEvent{Kind::Focus, event.type == FocusIn};
    case KeyPress:
        return keyEvent(event.xkey);
    case ButtonPress:
        return buttonEvent(Kind::MouseButtonDown, event.xbutton);
    case ButtonRelease:
        return buttonEvent(Kind::MouseButtonUp, event.xbutton);
    case MotionNotify:
        return moveEvent(event.xmotion, size_);
    case Expose:
        // `count` tells how many Expose events still follow, so a run of 2, 1, 0 gives one Paint.
        return onlyIf(event.xexpose.count == 0, Kind::Paint);
    case ConfigureNotify: {
        // Moving the window also brings this event, so Size is reported only when the extent
        // differs from the one before.
        const WindowSize before = std::exchange(size_, {event.xconfigure.width, event.xconfigure.height});
        return onlyIf(size_ != before, Kind::Size, size_.width, size_.height);
    }
    default:
        return std::nullopt;
    }
}

std::optional<WindowSize> sizeOfWindow(const DisplayConnection& connection, WindowId window)
{
    XWindowAttributes attributes;
    if (!VELT_GRAPHICS(XGetWindowAttributes)(connection.display(), window, &attributes) || attributes.width == 0)
        return std::nullopt;
    return WindowSize{attributes.width, attributes.height};
}

} // namespace velt::platform
