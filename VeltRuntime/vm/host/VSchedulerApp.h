// The scheduler of an application, whose run is that of its `main`.
#pragma once

#include "vm/host/VSchedulerBase.h"

namespace velt {

class VSchedulerApp final : public VSchedulerBase {
public:
    /// Runs `main` on the calling thread and then ends the other threads. False when any of them has failed.
    bool run(int argc, const char16_t* const* argv);
};

} // namespace velt
