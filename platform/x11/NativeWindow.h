// A window on the screen, and its events in the terms that Velt programs get them in.
#pragma once

#include "platform/x11/DisplayConnection.h"

#include <optional>
#include <string>

namespace velt::platform {

struct WindowEvent {
    enum class Kind {
        Close,           // The user asks for it. The window stays.
        Destroyed,       // Someone else has destroyed the window or its parent.
        Focus,           // 1 when gained, 0 when lost.
        KeyDown,         // The key's code.
        MouseButtonDown, // 0 left, 1 middle, 2 right.
        MouseButtonUp,   // Likewise.
        MouseMove,       // x and y, inside the window.
        Paint,
        Size, // The new width and height.
    };

    Kind kind;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

struct WindowSize {
    int width;
    int height;

    bool operator==(const WindowSize&) const = default;
};

struct WindowOptions {
    std::string title{};
    /// Of the area that the program draws in. It is brought into the range that a window can have.
    WindowSize size{};
    /// The window in whose top left corner this one lies. Without one it is a top-level window.
    WindowId parent = 0;
    /// 0 is the screen's own. A window for OpenGL takes `chooseGLVisual`.
    unsigned long visual = 0;
};

/// It is visible from the start, with a white background. One thread at a time takes its events.
class NativeWindow {
public:
    /// Null when the server refuses the window.
    static std::unique_ptr<NativeWindow> open(std::shared_ptr<DisplayConnection> connection,
                                              const WindowOptions& options);

    NativeWindow(std::shared_ptr<DisplayConnection> connection, const WindowOptions& options);
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    ~NativeWindow();

    WindowId id() const { return id_; }
    DisplayConnection& connection() const { return *connection_; }
    /// As the events taken so far have told it.
    WindowSize size() const { return size_; }

    /// Empty at once when no event waits.
    std::optional<WindowEvent> nextEvent();

private:
    void introduceToWindowManager(const std::string& title);
    std::optional<WindowEvent> translate(_XEvent& event);

    const std::shared_ptr<DisplayConnection> connection_;
    WindowSize size_;
    unsigned long colormap_ = 0;
    unsigned long closeRequest_ = 0;
    WindowId id_ = 0;
};

/// Empty when there is no such window.
std::optional<WindowSize> sizeOfWindow(const DisplayConnection& connection, WindowId window);

} // namespace velt::platform
