#include "MessageLoop.h"

#include "common/VBaseWindow.h"

#include <algorithm>

namespace velt {
namespace {

using Windows = std::vector<OpenWindows::PinnedWindow>;

/// How long a loop rests when no window has anything to do in `idle`. It sees a request to stop only between rests.
constexpr std::chrono::milliseconds longestRest{10};

thread_local bool quitWanted = false;

std::optional<platform::WindowEvent> nextEventOf(const VBaseWindow& window)
{
    const auto native = window.window();
    return native ? native->nextEvent() : std::nullopt;
}

void restUnlessBusy(const Windows& windows)
{
    const auto isBusy = [](const auto& window) { return window->listensTo(ComponentEvent::Idle); };
    const auto native = windows.front()->window();
    if (native && std::none_of(windows.begin(), windows.end(), isBusy))
        native->connection().waitForEvents(longestRest);
}

bool sendIdle(const Windows& windows)
{
    restUnlessBusy(windows);
    return std::all_of(windows.begin(), windows.end(), [](const auto& window) {
        return !window->window() || (window->send(ComponentEvent::Idle) && !quitWanted);
    });
}

/// Gives each window one of its events, so that none can starve another, or all of them `idle`.
bool runOneRound(const Windows& windows)
{
    bool isIdle = true;
    for (const auto& window : windows) {
        const auto event = nextEventOf(*window);
        if (event && (!window->windowProcedure(*event) || quitWanted))
            return false;
        isIdle = isIdle && !event;
    }
    return !windows.empty() && (!isIdle || sendIdle(windows));
}

} // namespace

void runMessageLoop(const OpenWindows& windows)
{
    while (!quitWanted && runOneRound(windows.ofThisThread())) {
    }
    resetMessageLoop();
}

void quitMessageLoop()
{
    quitWanted = true;
}

void resetMessageLoop()
{
    quitWanted = false;
}

} // namespace velt
