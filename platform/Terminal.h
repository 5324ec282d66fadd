// Line input from the controlling terminal, wherever the standard input may lead.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velt::platform {

/// The bytes of the next line, without its line end. Nothing when there is no terminal, when its input has ended, and
/// when `shouldGiveUp`, which is asked every few milliseconds of waiting, says so.
std::optional<std::string> readTerminalLine(const std::function<bool()>& shouldGiveUp);

} // namespace velt::platform
