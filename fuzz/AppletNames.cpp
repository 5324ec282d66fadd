// The least native library with which the runtime starts. It takes the place of the real ones, which would open
// windows.
#include "velt/VLibInterface.h"

namespace velt {

VELT_EXPORT const char16_t* getLibInterfaceVersion()
{
    return u"0.9.0.0";
}

VELT_EXPORT void initialize(VLibInterface* runtime)
{
    libManager = runtime;
}

VELT_EXPORT u32 loadNames()
{
    VNamespace* vgx = libManager->createChildNamespace(libManager->findGlobalNamespace(u"Library"), u"VGX");
    for (const char16_t* name : {u"Applet", u"Component", u"Graphics"})
        libManager->createClass(vgx, name, libManager->classId_Object(), VObject::createInstance);
    return 0;
}

} // namespace velt
