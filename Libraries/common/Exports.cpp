// The two exports that are the same in every library.
#include "velt/VLibInterface.h"

namespace velt {

/// The version of `VLibInterface` that the library is built for.
VELT_EXPORT const char16_t* getLibInterfaceVersion()
{
    return u"0.9.0.0";
}

VELT_EXPORT int initialize(VLibInterface* runtime)
{
    libManager = runtime;
    return 0;
}

} // namespace velt
