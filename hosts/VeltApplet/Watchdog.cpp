#include "Watchdog.h"

#include "console/ConsoleProgram.h"

#include <cstdio>
#include <cstdlib>

namespace velt {
namespace {

constexpr std::chrono::seconds checkInterval{1};
constexpr std::chrono::seconds timeToClose{10};

void watch(std::future<void> dismissed, const std::function<bool()>& controlExists)
{
    while (dismissed.wait_for(checkInterval) == std::future_status::timeout)
        if (!controlExists() && dismissed.wait_for(timeToClose) == std::future_status::timeout) {
            std::fputs("VeltApplet: the applet did not close with its page\n", stderr);
            std::_Exit(static_cast<int>(ExitStatus::Failure));
        }
}

} // namespace

Watchdog::Watchdog(std::function<bool()> controlExists)
    : thread_(watch, dismissed_.get_future(), std::move(controlExists))
{
}

Watchdog::~Watchdog()
{
    dismissed_.set_value();
    thread_.join();
}

} // namespace velt
