// Starts programs that then live their own lives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <sys/types.h>

namespace velt::platform {

/// Starts the program at `path` with exactly these arguments: no shell sees them and no search path is used. It gets
/// the caller's environment, directory and standard streams, and no other descriptor.
///
/// A thread of its own waits for the program, so that no zombie stays, and then calls `onExit`. That thread may
/// outlive the caller, so a shared library that uses this must never be unmapped. A thread that the system refuses
/// throws std::system_error; a program that it refuses to start gives nothing, and the system's reason in `reason`.
std::optional<pid_t> startProcess(std::string path, std::vector<std::string> arguments, std::function<void()> onExit,
                                  std::error_code& reason);

} // namespace velt::platform
