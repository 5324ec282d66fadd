// What each of the three targets defines, for libFuzzer and for the program that replays inputs without it.
#pragma once

#include "velt/Basics.h"

#include <string_view>

namespace velt::fuzz {

/// Returns unless the input shows a fault. Gives whether the input is worth making others of.
bool tryInput(std::string_view input);

} // namespace velt::fuzz
