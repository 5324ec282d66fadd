/*
 * Keeps the open windows together with their threads, under one mutex. A window is pinned once on
 * entry, and the shared pointer's deleter unpins it when the last copy goes, so callers can use
 * what ofThisThread and any return after the lock is released.
 */
#include "common/OpenWindows.h"

#include "common/VBaseWindow.h"

#include <algorithm>

namespace velt {

void OpenWindows::add(VBaseWindow& window)
{
    libManager->pinObject(&window);
    PinnedWindow pinned(&window, [](VBaseWindow* unused) { libManager->unpinObject(unused); });
    const std::lock_guard lock(mutex_);
    entries_.push_back({std::move(pinned), std::this_thread::get_id()});
}

void OpenWindows::remove(const VBaseWindow& window)
{
    // Declared before the lock and so destroyed after it: if this is the last pointer, the
    // unpinning runs with the mutex free.
    PinnedWindow unpinnedAfterUnlocking;
    const std::lock_guard lock(mutex_);
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& candidate) { return candidate.window.get() == &window; });
    if (entry == entries_.end())
        return;
    unpinnedAfterUnlocking = std::move(entry->window);
    entries_.erase(entry);
}

std::vector<OpenWindows::PinnedWindow> OpenWindows::ofThisThread() const
{
    std::vector<PinnedWindow> windows;
    const std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
        if (entry.thread == std::this_thread::get_id())
            windows.push_back(entry.window);
    }
    return windows;
}

OpenWindows::PinnedWindow OpenWindows::any() const
{
    const std::lock_guard lock(mutex_);
    return entries_.empty() ? nullptr : entries_.back().window;
}

} // namespace velt
