// X11 fixes a window's pixel format when the window is made, so one that OpenGL will draw into needs it chosen first.
#pragma once

#include "platform/x11/DisplayConnection.h"

namespace velt::platform {

/// The double-buffered RGBA visual nearest to 32 colour bits and 32 depth bits, or 0 when the display has none.
unsigned long chooseGLVisual(const DisplayConnection& connection);

} // namespace velt::platform
