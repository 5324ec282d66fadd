// What it takes to show one program's window inside another's. The windows may be any program's, and may be gone.
#pragma once

#include "platform/x11/NativeWindow.h"

#include <string_view>
#include <vector>

namespace velt::platform {

struct Point {
    int x;
    int y;
};

std::vector<WindowId> childrenOf(const DisplayConnection& connection, WindowId window);
/// The children, their children and so on, the nearest first.
std::vector<WindowId> descendantsOf(const DisplayConnection& connection, WindowId window);

/// Moves the window within its parent, resizes it, and has it repainted.
void placeWindow(const DisplayConnection& connection, WindowId window, Point corner, WindowSize size);

/// Sends the keys to the window. A window manager does that only for top-level windows.
void giveFocus(const DisplayConnection& connection, WindowId window);

/// Draws in black, in the server's default font, with the middle of the baseline at `anchor`.
void drawCentredText(const DisplayConnection& connection, WindowId window, Point anchor, std::string_view text);

} // namespace velt::platform
