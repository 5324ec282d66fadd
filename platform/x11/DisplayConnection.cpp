#include "platform/x11/DisplayConnection.h"

#include "platform/x11/GraphicsStack.h"

#include <deque>
#include <poll.h>

#include <X11/Xlibint.h>

namespace velt::platform {
namespace {

/// Xlib's error handler ends the process, and it belongs to the whole process. This hook belongs to one connection.
void ignoreRefusedRequests(Display* display)
{
    const auto drop = [](Display*, XErrorEvent*, xError*) -> Bool { return False; };
    for (int code = BadRequest; code <= LastExtensionError; ++code) {
        // OpenGL drivers listen for BadAccess to learn that they can't share memory with the server.
        if (code != BadAccess)
            VELT_GRAPHICS(XESetWireToError)(display, code, drop);
    }
}

/// A software driver asks for its window's size before each frame. When the window has just gone it misses the refusal,
/// takes uninitialised memory for the answer, and may fill gigabytes. Passing the refusal off as a reply gives 0 by 0.
void giveVanishedWindowsNoSize(Display* display)
{
    const auto passOff = [](Display*, xError* error, XExtCodes*, int* succeeded) {
        return *succeeded = error->majorCode == X_GetGeometry;
    };
    VELT_GRAPHICS(XESetError)(display, VELT_GRAPHICS(XAddExtension)(display)->extension, passOff);
}

} // namespace

struct DisplayConnection::EventQueue : std::deque<XEvent> {};

std::shared_ptr<DisplayConnection> DisplayConnection::shared()
{
    static std::mutex mutex;
    static auto& neverClosed = *new std::shared_ptr<DisplayConnection>;

    const std::lock_guard lock(mutex);
    if (!neverClosed)
        neverClosed = open();
    return neverClosed;
}

std::shared_ptr<DisplayConnection> DisplayConnection::open()
{
    VELT_GRAPHICS(XInitThreads)();
    Display* display = VELT_GRAPHICS(XOpenDisplay)(nullptr);
    return display ? std::make_shared<DisplayConnection>(display) : nullptr;
}

void DisplayConnection::onBrokenConnection(void (*handler)())
{
    static void (*brokenConnectionHandler)() = nullptr;
    brokenConnectionHandler = handler;
    VELT_GRAPHICS(XSetIOErrorHandler)
    ([](Display*) {
        brokenConnectionHandler();
        return 0;
    });
}

DisplayConnection::DisplayConnection(Display* display) : display_(display)
{
    ignoreRefusedRequests(display_);
    giveVanishedWindowsNoSize(display_);
}

DisplayConnection::~DisplayConnection()
{
    VELT_GRAPHICS(XCloseDisplay)(display_);
}

int DisplayConnection::descriptor() const
{
    return VELT_GRAPHICS(XConnectionNumber)(display_);
}

void DisplayConnection::watch(WindowId window)
{
    const std::lock_guard lock(mutex_);
    queues_.emplace(window, std::make_unique<EventQueue>());
}

void DisplayConnection::unwatch(WindowId window)
{
    const std::lock_guard lock(mutex_);
    queues_.erase(window);
}

bool DisplayConnection::takeEvent(WindowId window, XEvent& event)
{
    const std::lock_guard lock(mutex_);
    EventQueue& queue = *queues_.at(window);
    if (queue.empty())
        sortArrivedEvents();
    if (queue.empty())
        return false;
    event = queue.front();
    queue.pop_front();
    return true;
}

void DisplayConnection::waitForEvents(std::chrono::milliseconds limit) const
{
    pollfd server{descriptor(), POLLIN, 0};
    poll(&server, 1, static_cast<int>(limit.count()));
}

void DisplayConnection::sortArrivedEvents()
{
    while (VELT_GRAPHICS(XPending)(display_) > 0) {
        XEvent event;
        VELT_GRAPHICS(XNextEvent)(display_, &event);
        if (event.type == MappingNotify)
            VELT_GRAPHICS(XRefreshKeyboardMapping)(&event.xmapping);
        else if (const auto queue = queues_.find(static_cast<WindowId>(event.xany.window)); queue != queues_.end())
            queue->second->push_back(event);
    }
}

} // namespace velt::platform
