// How a graphics library (Xlib, OpenGL, GLX, GLU or GLEW) that can't be loaded shows in a program.
#pragma once

namespace velt {

/// From then on a graphics library or function that is missing stops the program that called for it with a runtime
/// error that names it, as any failed native does, and the process goes on. Call it before the first native runs.
void reportMissingGraphicsAsRuntimeErrors();

} // namespace velt
