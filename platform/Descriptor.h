// File descriptors, and waits on them that another thread can cut short.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

namespace velt::platform {

/// Owns a file descriptor. A negative number is none, as the system's calls give it.
class Descriptor {
public:
    explicit Descriptor(int number = -1) : number_(number) {}
    Descriptor(Descriptor&& source) noexcept : number_(std::exchange(source.number_, -1)) {}
    Descriptor& operator=(Descriptor&& source) noexcept;
    ~Descriptor();

    explicit operator bool() const { return number_ >= 0; }
    int number() const { return number_; }

private:
    int number_;
};

/// A flag that can be awaited together with descriptors. Who sees it set also sees what its setter did before.
class Event {
public:
    /// Throws std::system_error when the process has no descriptor left.
    Event();

    void set();
    void reset();
    bool isSet() const;

    /// Gives whether this event is set, as soon as it or the interruption is.
    bool wait(const Event& interruption) const;

    /// Readable for as long as the event is set.
    int descriptor() const { return descriptor_.number(); }

private:
    Descriptor descriptor_;
    mutable std::mutex mutex_;
    bool set_ = false;
};

enum class Readiness { ToRead, ToWrite };

/// How long to wait at most. None is for ever.
using Timeout = std::optional<std::chrono::milliseconds>;

/// False when the interruption or the timeout came and the descriptor is still not ready.
bool waitUntilReady(int descriptor, Readiness readiness, const Event& interruption, Timeout timeout = {});

} // namespace velt::platform
