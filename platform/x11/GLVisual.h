// X11 fixes a window's pixel format when the window is made, so one that OpenGL will draw into needs it chosen first.
#pragma once

#include "platform/x11/DisplayConnection.h"

namespace velt::platform {

/// The double-buffered RGBA visual nearest to 32 colour bits and 32 depth bits, or 0 when the display has none.
unsigned long chooseGLVisual(const DisplayConnection& connection);

/// Whether OpenGL can draw into windows of the visual. GLX ends the process when asked for a context that it can't
/// give, as it does on a server without the GLX extension, so this is asked first.
bool isOpenGLVisual(const DisplayConnection& connection, unsigned long visual);

} // namespace velt::platform
