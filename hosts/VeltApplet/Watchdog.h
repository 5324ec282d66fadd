// An applet that never returns from an event method can't be shut down, and would run on unseen after its page has
// gone. The watchdog ends the process then.
#pragma once

#include <functional>
#include <future>
#include <thread>

namespace velt {

class Watchdog {
public:
    /// `controlExists` is called on a thread of the watchdog's own.
    explicit Watchdog(std::function<bool()> controlExists);
    ~Watchdog();

private:
    std::promise<void> dismissed_;
    std::thread thread_;
};

} // namespace velt
