// A compiled method as text that a person can compare with its source.
#pragma once

#include "model/VMethod.h"

#include <string>

namespace velt::test {

/// The instructions, with ", " between them and "; " for OP_CLEAR_STACK. Members and classes appear by name, and places
/// in the code as labels "a:", "b:" and so on. A switch shows its map, and try statements follow the code as ranges.
std::string listingOf(const VMethodBytecode& method);

} // namespace velt::test
