#include "platform/LocalSocket.h"

#include <cerrno>

#include <sys/socket.h>
#include <sys/un.h>

namespace velt::platform {
namespace {

constexpr int socketFlags = SOCK_CLOEXEC | SOCK_NONBLOCK;

template <class Byte, class Transfer>
bool transferAll(Transfer transfer, int socket, std::span<Byte> bytes, Readiness readiness, const Event& interruption)
{
    while (!bytes.empty()) {
        const ssize_t count = transfer(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count > 0)
            bytes = bytes.subspan(static_cast<std::size_t>(count));
        else if (count == 0 || errno != EAGAIN || !waitUntilReady(socket, readiness, interruption))
            return false;
    }
    return true;
}

} // namespace

template <class Attach>
std::optional<LocalSocket> LocalSocket::open(std::string_view name, Attach attach)
{
    // The zero byte left in front of the name keeps it out of the file system.
    sockaddr_un address{AF_UNIX, {}};
    const std::size_t length = name.copy(address.sun_path + 1, sizeof address.sun_path - 1);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    LocalSocket opened(socket(AF_UNIX, SOCK_STREAM | socketFlags, 0));
    if (length != name.size() || attach(opened.descriptor_.number(), reinterpret_cast<sockaddr*>(&address), size) != 0)
        return std::nullopt;
    return opened;
}

std::optional<LocalSocket> LocalSocket::listen(std::string_view name)
{
    std::optional<LocalSocket> bound = open(name, ::bind);
    if (!bound || ::listen(bound->descriptor_.number(), 1) != 0)
        return std::nullopt;
    return bound;
}

std::optional<LocalSocket> LocalSocket::connect(std::string_view name)
{
    return open(name, ::connect);
}

std::optional<LocalSocket> LocalSocket::accept(const Event& interruption, Timeout timeout) const
{
    if (!waitUntilReady(descriptor_.number(), Readiness::ToRead, interruption, timeout))
        return std::nullopt;
    LocalSocket accepted(accept4(descriptor_.number(), nullptr, nullptr, socketFlags));
    if (!accepted.descriptor_)
        return std::nullopt;
    return accepted;
}

std::optional<LocalSocket::Peer> LocalSocket::peer() const
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(descriptor_.number(), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return Peer{credentials.pid, credentials.uid};
}

bool LocalSocket::read(std::span<std::byte> bytes, const Event& interruption) const
{
    return transferAll(::recv, descriptor_.number(), bytes, Readiness::ToRead, interruption);
}

bool LocalSocket::write(std::span<const std::byte> bytes, const Event& interruption) const
{
    return transferAll(::send, descriptor_.number(), bytes, Readiness::ToWrite, interruption);
}

} // namespace velt::platform
