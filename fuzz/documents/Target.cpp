// Any text as a bundle of class documents.
#include "Target.h"

#include "Sandbox.h"

namespace velt::fuzz {

void tryInput(std::string_view input)
{
    runBundle(input, briefRun);
}

} // namespace velt::fuzz
