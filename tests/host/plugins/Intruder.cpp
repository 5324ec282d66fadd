// A native library that calls the runtime's exports from inside the runtime, as a careless plug-in might: from a
// method, and from the destructor of an object, which the collector runs on its own thread.
#include "EveryExport.h"
#include "velt/Native.h"

#include <atomic>

namespace velt {
namespace {

VClass* hostClass = nullptr;
VClass* guestClass = nullptr;
std::atomic<int> guestsDestroyed = 0;
std::atomic<int> answeredToGuests = 0;

class VGuest : public VObject {
public:
    explicit VGuest(VClass* cls) : VObject(cls) {}
    ~VGuest() override
    {
        answeredToGuests += test::callEveryExport();
        ++guestsDestroyed;
        guestsDestroyed.notify_all();
    }
};

} // namespace

VELT_EXPORT const char16_t* getLibInterfaceVersion()
{
    return u"0.9.0";
}

VELT_EXPORT void initialize(VLibInterface* runtime)
{
    libManager = runtime;
    guestsDestroyed = 0;
    answeredToGuests = 0;
}

VELT_EXPORT int loadNames()
{
    VNamespace* embedding = libManager->createChildNamespace(libManager->findGlobalNamespace(u"Library"), u"Embedding");
    hostClass = libManager->createClass(embedding, u"Host", libManager->classId_Object(), nullptr);
    guestClass = libManager->createClass(embedding, u"Guest", libManager->classId_Object(),
                                         [](VClass* cls) -> VObject* { return new VGuest(cls); });
    return 0;
}

VELT_EXPORT void loadImplementation()
{
    libManager->addStaticMethod(hostClass, VAccess::Public, libManager->newType(libManager->classId_int()),
                                u"callEveryExport", nativeStaticMethod([] { return test::callEveryExport(); }), 0);
    libManager->addConstructor(guestClass, VAccess::Public, nativeInstanceMethod([](VGuest&) {}), 0);
}

VELT_EXPORT void initStaticAttributes() {}

/// For the host, outside its calls of the runtime: waits until as many guests as counted have been destroyed, and gives
/// how many of the calls of their destructors gave anything but their failure.
VELT_EXPORT int awaitDestroyedGuests(int count)
{
    for (int destroyed = guestsDestroyed; destroyed < count; destroyed = guestsDestroyed)
        guestsDestroyed.wait(destroyed);
    return answeredToGuests;
}

} // namespace velt
