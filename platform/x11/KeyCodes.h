// The numbers by which Velt programs know keys. They are the Windows virtual-key values.
#pragma once

#include <cstdint>
#include <optional>

namespace velt::platform {

/// Empty for a key symbol that has no such number. Letters give their capital's code, digits their own.
std::optional<std::uint32_t> keyCodeOf(unsigned long keySymbol);

} // namespace velt::platform
