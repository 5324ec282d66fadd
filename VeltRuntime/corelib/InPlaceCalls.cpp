#include "corelib/InPlaceCalls.h"

namespace velt::inPlace {

u32 fail(const Instruction* at, VExecutionContext& context)
{
    // A NullArgument or NativeFailure is reported here; anything else travels on, as it does from the general way.
    if (detail::reportNativeFailure() != NATIVE_OK)
        return reportNativeFailure();
    return resumeAt(at + 1, context);
}

u32 registerResult(VObject& object, const Instruction* at, VExecutionContext& context)
{
    object.registerWithGc();
    return resumeAt(at + 1, context);
}

} // namespace velt::inPlace
