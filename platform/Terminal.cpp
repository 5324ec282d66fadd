#include "platform/Terminal.h"

#include "platform/Descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace velt::platform {
namespace {

class Terminal {
public:
    /// Taking one byte at a time leaves what was typed ahead for the next reader.
    std::optional<char> nextByte() const
    {
        for (;;) {
            char byte = 0;
            const ssize_t count = read(descriptor_.number(), &byte, 1);
            if (count == 1)
                return byte;
            if (count == 0 || (errno != EAGAIN && errno != EINTR))
                return std::nullopt;
            waitForInput();
        }
    }

private:
    void waitForInput() const
    {
        pollfd input{descriptor_.number(), POLLIN, 0};
        poll(&input, 1, -1);
    }

    Descriptor descriptor_{open("/dev/tty", O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
};

/// Threads that read at the same time get whole lines.
std::mutex readerMutex;

} // namespace

std::optional<std::string> readTerminalLine()
{
    const std::lock_guard lock(readerMutex);
    const Terminal terminal{};
    std::string line;
    std::optional<char> byte;
    while ((byte = terminal.nextByte()) && *byte != '\n')
        line += *byte;
    // A last line need not have a line end.
    if (!byte && line.empty())
        return std::nullopt;
    return line;
}

} // namespace velt::platform
