// The applet pipe, over which the control hands files to VeltApplet. The control sends the code file, and then one file
// for each request. All numbers are little-endian.
//
//     file      a 32-bit count, and that many bytes. A count of 0 says that there is no such file, and is the last.
//     request   a location relative to the page in UTF-16, and a zero unit. The empty request is the last.
#pragma once

#include "platform/LocalSocket.h"
#include "velt/Basics.h"

#include <memory>
#include <string>

namespace velt {

/// How long either side waits for the other to turn up.
inline constexpr std::chrono::milliseconds pipeTimeout{30000};

/// In code units, without the terminator.
inline constexpr std::size_t maxRequestLength = 4096;

/// The key of the registry whose default value is the path of VeltApplet, below HKEY_LOCAL_MACHINE.
inline constexpr char appletHostKey[] = R"(Software\Microsoft\Windows\CurrentVersion\App Paths\VeltApplet.exe)";

/// Eight upper-case hexadecimal digits: the form of window handles and process ids.
std::string handleText(u32 handle);

/// The name of the pipe that waits for this process.
std::string appletPipeName(pid_t host);

/// The control's end. Every wait ends, as a failure, when the interruption is set.
class NamedPipe {
public:
    /// Null when the name is taken.
    static std::unique_ptr<NamedPipe> create(std::string_view name, const platform::Event& interruption);

    NamedPipe(platform::LocalSocket listener, const platform::Event& interruption);

    /// Waits for the one client, and gives its process id.
    std::optional<pid_t> connect(std::chrono::milliseconds timeout);

    /// Gives the number of bytes read, the terminator's included, or 0 when a read fails or the text is too long.
    u32 readString(std::u16string& text);
    /// Gives the number of bytes written, the count's included, or 0 when a write fails or the block is empty.
    u32 writeBlock(std::span<const u8> block);

private:
    /// The listener until a client has connected, and the connection from then on.
    platform::LocalSocket socket_;
    const platform::Event& interruption_;
};

} // namespace velt
