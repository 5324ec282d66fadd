// How much of an array OpenGL reads as an image.
#pragma once

#include "velt/Basics.h"

namespace velt {

/// The bytes of a number of one of OpenGL's plain types, or 0 for any other type.
u32 componentSizeOf(u32 type);

/// Whether the image lies within `byteSize` bytes, under the current context's unpack settings. Stops the program for
/// a format or a type whose size is not known.
bool imageFits(u32 byteSize, i32 width, i32 height, u32 format, u32 type);

} // namespace velt
