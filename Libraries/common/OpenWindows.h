// The list of a run's open windows. Velt.VGX owns it, and the windows of every library enter it.
#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velt {

class VBaseWindow;

class OpenWindows {
public:
    /// A window stays pinned until it has left the list and the last of these has gone. So a message loop can go on
    /// with a window that an event method, or another thread, has just deleted.
    using PinnedWindow = std::shared_ptr<VBaseWindow>;

    /// The window belongs to the calling thread.
    void add(VBaseWindow& window);
    void remove(const VBaseWindow& window);

    std::vector<PinnedWindow> ofThisThread() const;
    /// Null when the list is empty.
    PinnedWindow any() const;

private:
    struct Entry {
        PinnedWindow window;
        std::thread::id thread;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace velt
