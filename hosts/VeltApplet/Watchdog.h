// An applet that never returns from an event method can't be shut down, and would run on unseen after its page has
// gone. So would one whose start hangs, in the dynamic loader for instance, which holds locks that any thread of this
// process may need next. The watchdog is therefore a process of its own, which ends this one ten seconds after the
// control's window has gone, whatever this one is doing.
#pragma once

#include "platform/Descriptor.h"
#include "platform/x11/DisplayConnection.h"

#include <optional>
#include <string>

#include <sys/types.h>

namespace velt {

class Watchdog {
public:
    /// Call it before this process has a thread or a display connection besides, since the watchdog starts as a copy
    /// of it. None, with the reason, when the system gives no process.
    static std::optional<Watchdog> start(platform::WindowId control, std::string& reason);

    Watchdog(Watchdog&& source) noexcept;
    Watchdog& operator=(Watchdog&&) = delete;
    /// Dismisses the watchdog, and waits for it to go.
    ~Watchdog();

private:
    Watchdog(pid_t process, platform::Descriptor lifeline) : process_(process), lifeline_(std::move(lifeline)) {}

    pid_t process_;
    /// The watchdog sees the end of this process, however it comes, as the end of the pipe.
    platform::Descriptor lifeline_;
};

} // namespace velt
