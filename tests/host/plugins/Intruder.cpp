// A native library whose method calls the runtime's exports from inside the runtime, as a careless plug-in might.
#include "EveryExport.h"
#include "velt/Native.h"

namespace velt {
namespace {

VClass* hostClass = nullptr;

} // namespace

VELT_EXPORT const char16_t* getLibInterfaceVersion()
{
    return u"0.9.0";
}

VELT_EXPORT void initialize(VLibInterface* runtime)
{
    libManager = runtime;
}

VELT_EXPORT int loadNames()
{
    VNamespace* embedding = libManager->createChildNamespace(libManager->findGlobalNamespace(u"Library"), u"Embedding");
    hostClass = libManager->createClass(embedding, u"Host", libManager->classId_Object(), nullptr);
    return 0;
}

VELT_EXPORT void loadImplementation()
{
    libManager->addStaticMethod(hostClass, VAccess::Public, libManager->newType(libManager->classId_int()),
                                u"callEveryExport", nativeStaticMethod([] { return test::callEveryExport(); }), 0);
}

VELT_EXPORT void initStaticAttributes() {}

} // namespace velt
