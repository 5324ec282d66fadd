// The server's pixel formats. Unlike this folder's other headers, this one brings in Xlib, and is for the folder alone.
#pragma once

#include "platform/x11/GraphicsStack.h"

#include <vector>

#include <X11/Xutil.h>

namespace velt::platform {

/// Those that agree with `wanted` in the fields that `mask` names.
inline std::vector<XVisualInfo> matchingVisuals(Display* display, long mask, XVisualInfo wanted)
{
    int count = 0;
    XVisualInfo* found = VELT_GRAPHICS(XGetVisualInfo)(display, mask, &wanted, &count);
    std::vector<XVisualInfo> visuals(found, found + count);
    VELT_GRAPHICS(XFree)(found);
    return visuals;
}

/// The id must be one that the server has given.
inline XVisualInfo describeVisual(Display* display, VisualID id)
{
    XVisualInfo wanted{};
    wanted.visualid = id;
    return matchingVisuals(display, VisualIDMask, wanted).at(0);
}

inline unsigned long whiteOf(const XVisualInfo& visual)
{
    return visual.red_mask | visual.green_mask | visual.blue_mask;
}

} // namespace velt::platform
