// A draw call reads wherever earlier calls have pointed it. Without a buffer OpenGL takes an offset for an address,
// so these stop the program before a call that would read memory which is not a buffer's.
#pragma once

#include "velt/Basics.h"

namespace velt {

/// For both, `count` is at least 1.
void checkDrawArrays(i32 first, i32 count);
void checkDrawElements(u32 count, u32 type);

} // namespace velt
