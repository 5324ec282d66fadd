// Any text as a source file. What the compiler accepts must pass the verifier, also by way of class documents.
#include "Target.h"

#include "Sandbox.h"

#include <functional>

namespace velt::fuzz {

/// Half of the texts that the compiler refuses are not kept, by a hash of their text, since they would soon be almost
/// all the inputs, and the faults of code that runs out of reach.
bool tryInput(std::string_view input)
{
    const Outcome fromSource = runSource(input, briefRun);
    if (fromSource.ending == Ending::FailedVerification)
        reportFinding("the compiler's code fails verification", fromSource.output);
    if (fromSource.ending == Ending::Refused)
        return std::hash<std::string_view>{}(input) % 2 == 1;

    if (const std::optional<std::string> bundle = compileToBundle(input)) {
        const Outcome fromDocuments = runBundle(*bundle, TimeLimit::zero());
        if (fromDocuments.ending != Ending::Ran)
            reportFinding("the compiler's class documents are refused", fromDocuments.output);
    }
    return true;
}

} // namespace velt::fuzz
