// An X server that a test has to itself, and the eyes and hands of someone who sits in front of it.
#pragma once

#include "platform/x11/NativeWindow.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velt::test {

using platform::WindowId;
using platform::WindowSize;

struct Colour {
    int red;
    int green;
    int blue;

    /// Allows for the rounding of an OpenGL driver.
    bool isNear(Colour other) const;
};

std::ostream& operator<<(std::ostream& stream, Colour colour);

/// Asks again and again, and gives false when the answer is still no after so long that it will not come.
bool eventually(const std::function<bool()>& condition);

/// What the server offers. A screen of 8 bits, or one without GLX, is one that OpenGL can't draw on.
struct ScreenKind {
    int depth = 24;
    bool hasGLX = true;
};

/// It has no window manager, so windows lie at the top left corner, and keys go to the window under the pointer.
class VirtualScreen {
public:
    /// Starts the server and makes it the DISPLAY of this process, and so of the programs that it starts.
    explicit VirtualScreen(ScreenKind kind = {});
    /// Programs that are still connected end with the server.
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    /// The top-level window with this title, or 0. The first waits for it to be on the screen.
    WindowId waitForWindow(const std::string& title) const;
    WindowId findWindow(const std::string& title) const;
    std::vector<WindowId> childrenOf(WindowId window) const;
    /// 0 by 0 when the window is gone.
    WindowSize sizeOf(WindowId window) const;

    /// All components are -1 when the window has no such pixel on the screen.
    Colour pixel(WindowId window, int x, int y) const;
    /// Waits for the pixel to take the colour.
    bool shows(WindowId window, int x, int y, Colour colour) const;

    void movePointer(WindowId window, int x, int y) const;
    /// Presses and releases a button: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
    void click(unsigned button) const;
    /// Presses and releases the key with this X11 name, such as "a", "Left" or "Escape".
    void typeKey(const std::string& name) const;
    void resize(WindowId window, WindowSize size) const;
    /// Does what a window manager does when the user closes the window.
    void requestClose(WindowId window) const;
    void destroyWindow(WindowId window) const;

private:
    _XDisplay* display() const { return connection_->display(); }
    std::string startServer(ScreenKind kind);

    pid_t server_ = -1;
    std::unique_ptr<platform::DisplayConnection> connection_;
};

} // namespace velt::test
