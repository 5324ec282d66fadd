// The border that no C++ exception crosses: that of an export, and of a thread.
#pragma once

#include "velt/Diagnostics.h"

namespace velt {

/// Gives what the action gives. When it throws, prints why and gives false, 0 or null.
template <class Action>
auto guarded(Action action) noexcept -> decltype(action())
{
    try {
        return action();
    } catch (...) {
        reportCurrentException();
        return decltype(action())();
    }
}

} // namespace velt
