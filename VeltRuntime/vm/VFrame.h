// The record of one running method.
#pragma once

#include "velt/Basics.h"

namespace velt {

struct Instruction;
struct Routine;

struct VFrame {
    /// Null in the frame that stands for a native caller.
    const Routine* routine;
    /// The instruction at which it waits. It is out of date while the frame runs.
    const Instruction* position;
    u8* registers;
};

} // namespace velt
