/*
 * Rethrows the exception being handled to turn it into an error code, and reports it unless it is
 * a failure without a message.
 */
#include "velt/Native.h"

namespace velt {

u32 detail::reportNativeFailure()
{
    try {
        throw;
    } catch (const NullArgument&) {
        libManager->reportNullArgument(u"", u"");
        return NATIVE_NULL_ARGUMENT;
    } catch (const NativeFailure& failure) {
        if (!failure.message.empty())
            libManager->reportError(u"", u"", failure.message.c_str(), VErrorKind::Runtime);
        return failure.code;
    }
}

} // namespace velt
