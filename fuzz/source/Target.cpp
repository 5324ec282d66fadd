// Any text as a source file. What the compiler accepts must pass the verifier, also by way of class documents.
#include "Target.h"

#include "Sandbox.h"

namespace velt::fuzz {

void tryInput(std::string_view input)
{
    const Outcome fromSource = runSource(input, briefRun);
    if (fromSource.ending == Ending::FailedVerification)
        reportFinding("the compiler's code fails verification", fromSource.output);
    if (fromSource.ending == Ending::Refused)
        return;

    if (const std::optional<std::string> bundle = compileToBundle(input)) {
        const Outcome fromDocuments = runBundle(*bundle, TimeLimit::zero());
        if (fromDocuments.ending != Ending::Ran)
            reportFinding("the compiler's class documents are refused", fromDocuments.output);
    }
}

} // namespace velt::fuzz
