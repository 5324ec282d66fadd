// Byte streams between the processes of one machine. Their names are not files, so nothing is left behind.
#pragma once

#include "platform/Descriptor.h"

#include <cstddef>
#include <span>
#include <string_view>

#include <sys/types.h>

namespace velt::platform {

class LocalSocket {
public:
    struct Peer {
        pid_t process;
        uid_t user;
    };

    /// Fails when another socket holds the name.
    static std::optional<LocalSocket> listen(std::string_view name);
    /// Fails at once when nobody listens.
    static std::optional<LocalSocket> connect(std::string_view name);

    std::optional<LocalSocket> accept(const Event& interruption, Timeout timeout) const;

    /// Who is at the other end, on the kernel's word.
    std::optional<Peer> peer() const;

    /// Both move all of the bytes or fail. The interruption counts only when they would have to wait.
    bool read(std::span<std::byte> bytes, const Event& interruption) const;
    bool write(std::span<const std::byte> bytes, const Event& interruption) const;

private:
    explicit LocalSocket(int descriptor) : descriptor_(descriptor) {}

    template <class Attach>
    static std::optional<LocalSocket> open(std::string_view name, Attach attach);

    Descriptor descriptor_;
};

} // namespace velt::platform
