// Any text as a bundle of class documents.
#include "Target.h"

#include "Sandbox.h"

#include <functional>

namespace velt::fuzz {

/// Most changes of a document make one that the loader refuses, and most changes of such a one do too, so the inputs
/// would soon be almost all of that kind, and the faults of code that runs out of reach. Those are not kept, and half
/// of the bundles that fail verification are not either, by a hash of their text.
bool tryInput(std::string_view input)
{
    const Ending ending = runBundle(input, briefRun).ending;
    return ending == Ending::Ran ||
           (ending == Ending::FailedVerification && std::hash<std::string_view>{}(input) % 2 == 1);
}

} // namespace velt::fuzz
