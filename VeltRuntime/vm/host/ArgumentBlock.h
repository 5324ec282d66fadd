// The arguments of a call that the runtime itself makes as native code does.
#pragma once

#include "model/VMethod.h"

namespace velt {

/// A block for the method's `invokeVoid` or `invokeWithResult`. The values must be of its parameters' types.
template <class... Values>
u8* frameWith(const VMethodAbstract& method, Values... values)
{
    u8* frame = method.allocateFrame();
    if ([[maybe_unused]] u8* next = frame)
        ((store(next, values), next += sizeof values), ...);
    return frame;
}

} // namespace velt
