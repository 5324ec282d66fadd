// Changes of class documents that keep what the program does: a jump, a leave or a switch that leads to a plain jump
// leads where that jump does, and a conditional jump over a plain jump tests the other way, and takes the plain jump's
// place. A compiler leaves a finally block by a plain jump alone, so these are the other ways out of it, taken by a
// program whose output is known.
#pragma once

#include <string>

namespace velt::fuzz {

/// The same bundle with shortcuts in the code of its methods, or the very same text when there are none.
std::string withShortcuts(const std::string& bundle);

} // namespace velt::fuzz
