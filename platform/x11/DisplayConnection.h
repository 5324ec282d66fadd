// The connection to the X server. This folder's headers keep Xlib, with its many macros, out of the code that uses
// them.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

struct _XDisplay;
union _XEvent;

namespace velt::platform {

/// Names a window on every connection to its display. 0 is no window.
using WindowId = std::uint32_t;

/// Any thread may use it. A request that the server refuses, as it does when a window has just gone, has no effect and
/// does not end the process.
class DisplayConnection {
public:
    /// This deliverable's connection to $DISPLAY. Null when there is no display. Once open it stays so: closing it
    /// would unload the OpenGL driver, and a new one would give new windows the ids of deleted ones.
    static std::shared_ptr<DisplayConnection> shared();
    /// A new connection to $DISPLAY, whose events nobody else takes. Null when there is no display.
    static std::shared_ptr<DisplayConnection> open();
    /// Xlib ends the process when a connection breaks, as it does when the server ends. This process then calls
    /// `handler` instead, which must not return.
    static void onBrokenConnection(void (*handler)());

    explicit DisplayConnection(_XDisplay* display);
    ~DisplayConnection();

    _XDisplay* display() const { return display_; }
    /// Becomes readable when the server has sent something.
    int descriptor() const;

    /// Events are kept only for watched windows, each in a queue of its own.
    void watch(WindowId window);
    void unwatch(WindowId window);
    /// Gives false at once when no event of the window waits.
    bool takeEvent(WindowId window, _XEvent& event);
    /// Ends early when the server sends something. Call it after `takeEvent` has given false.
    void waitForEvents(std::chrono::milliseconds limit) const;

private:
    struct EventQueue;

    void sortArrivedEvents();

    _XDisplay* const display_;
    std::mutex mutex_;
    std::unordered_map<WindowId, std::unique_ptr<EventQueue>> queues_;
};

} // namespace velt::platform
