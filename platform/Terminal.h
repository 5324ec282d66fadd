// Line input from the controlling terminal, wherever the standard input may lead.
#pragma once

#include <optional>
#include <string>

namespace velt::platform {

/// The bytes of the next line, without its line end, which it waits for. Nothing when there is no terminal, or when its
/// input has ended.
std::optional<std::string> readTerminalLine();

} // namespace velt::platform
