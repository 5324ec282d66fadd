#include "common/MissingGraphics.h"

#include "platform/x11/GraphicsStack.h"
#include "velt/Native.h"
#include "velt/Text.h"

namespace velt {
namespace {

/// Each call of the libraries happens inside a native, which turns this into its runtime error.
[[noreturn]] void stopProgram(const platform::MissingGraphics& missing)
{
    const std::u16string name = fromUtf8Replacing(missing.name);
    if (missing.kind == platform::MissingGraphics::Kind::Library)
        throw NativeFailure{concatStrings(u"UNABLE TO LOAD THE GRAPHICS LIBRARY '", name, u"'")};
    throw NativeFailure{concatStrings(u"THE GRAPHICS LIBRARIES HAVE NO FUNCTION '", name, u"'")};
}

} // namespace

void reportMissingGraphicsAsRuntimeErrors()
{
    platform::handleMissingGraphics(stopProgram);
}

} // namespace velt
