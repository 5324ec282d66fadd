// A native library that goes on using the runtime while it shuts down: from a thread of its own, from the destructors
// that the last collections run, and from a static destructor when it is unloaded. What it saw is printed last.
#include "velt/Native.h"

#include <atomic>
#include <cstdio>
#include <thread>

namespace velt {
namespace {

VClass* litterClass = nullptr;
std::atomic<int> littersMade = 0;
std::atomic<int> littersDestroyed = 0;

/// Leaves a text behind when it is destroyed, and as many litters after it as its depth says.
class VLitter : public VObject {
public:
    explicit VLitter(VClass* cls, int depthLeft = 0) : VObject(cls), depth(depthLeft) { ++littersMade; }
    ~VLitter() override
    {
        ++littersDestroyed;
        libManager->registerObject(reinterpret_cast<VObject*>(libManager->newString(u"crumb")));
        if (depth > 0)
            libManager->registerObject(new VLitter(litterClass, depth - 1));
    }

    std::atomic<int> depth;
};

/// Makes and registers texts for as long as the library is loaded.
class Maker {
public:
    void start()
    {
        thread_ = std::thread([this] {
            while (!isStopping_) {
                VObject* text = reinterpret_cast<VObject*>(libManager->newString(u"made on the side"));
                libManager->registerObject(text);
                if (!text)
                    ++refusals_;
            }
        });
    }
    /// The library is unloaded after the runtime has freed everything that the thread may still ask for.
    ~Maker()
    {
        isStopping_ = true;
        if (thread_.joinable())
            thread_.join();
        if (!libManager)
            return;
        u32 id = 0;
        std::printf("litters %d of %d, at unloading %s %s %s %u, refused %s\n", littersDestroyed.load(),
                    littersMade.load(), libManager->newString(u"late") ? "made" : "none",
                    libManager->findClass(u"Velt.Lang.String") ? "found" : "none",
                    libManager->findClassId(u"Velt.Lang.String", &id) ? "found" : "none", libManager->classId_String(),
                    thread_.get_id() == std::thread::id() || refusals_ > 0 ? "yes" : "no");
        std::fflush(stdout);
    }

private:
    std::thread thread_;
    std::atomic<bool> isStopping_ = false;
    std::atomic<int> refusals_ = 0;
};

Maker maker;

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
    VNamespace* ns = libManager->createChildNamespace(libManager->findGlobalNamespace(u"Library"), u"Lingering");
    litterClass = libManager->createClass(ns, u"Litter", libManager->classId_Object(),
                                          [](VClass* cls) -> VObject* { return new VLitter(cls); });
    return 0;
}

VELT_EXPORT void loadImplementation()
{
    libManager->addConstructor(litterClass, VAccess::Public,
                               nativeInstanceMethod([](VLitter& self, i32 depth) { self.depth = depth; }), 1, u"depth",
                               libManager->newType(libManager->classId_int()));
    libManager->addStaticVoidMethod(litterClass, VAccess::Public, u"startMaking",
                                    nativeStaticMethod([] { maker.start(); }), 0);
}

VELT_EXPORT void initStaticAttributes() {}

} // namespace velt
