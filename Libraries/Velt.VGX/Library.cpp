// Velt.VGX: the namespace `Library.VGX`, with the classes that applets and windows derive from. The runtime does not
// start without it.
#include "MessageLoop.h"
#include "VApplet.h"
#include "common/Members.h"
#include "common/MissingGraphics.h"
#include "common/VBaseWindow.h"

namespace velt {
namespace {

// The one list that `<enlist>` fills, `run` serves and `releasePinnedObjects` empties.
OpenWindows openWindows;
ShutdownHook shutdownHook;

/// The event methods are declared in the order of `ComponentEvent`. Their receiver may be an applet or a window.
void declareComponent(VClass* cls)
{
    libManager->addInstanceAttribute(cls, VAccess::Public, classIdOf<VGraphics>(), u"graphics");

    Members members(cls);
    // The default bodies do nothing, so a derived class overrides just the events that it wants.
    const auto ignore = [](VObject&) {};
    const auto ignoreOne = [](VObject&, i32) {};
    const auto ignoreTwo = [](VObject&, i32, i32) {};
    members.virtualMethod(u"close", {}, ignore);
    members.virtualMethod(u"idle", {}, ignore);
    members.virtualMethod(u"init", {}, ignore);
    members.virtualMethod(u"keyDown", {u"key"}, ignoreOne);
    members.virtualMethod(u"mouseButtonDown", {u"button"}, ignoreOne);
    members.virtualMethod(u"mouseButtonUp", {u"button"}, ignoreOne);
    members.virtualMethod(u"mouseMove", {u"x", u"y"}, ignoreTwo);
    members.virtualMethod(u"paint", {}, ignore);
    members.virtualMethod(u"size", {u"width", u"height"}, ignoreTwo);
}

void declareBaseWindow(VClass* cls)
{
    Members members(cls);
    members.virtualMethod(u"<enlist>", {}, [](VBaseWindow& self) { self.enterInto(openWindows); });
    members.staticMethod(u"run", {}, [] { runMessageLoop(openWindows); });
    members.staticMethod(u"quit", {}, [] { quitMessageLoop(); });
    members.method(u"destroy", {}, [](VBaseWindow& self) { self.deleteWindow(); });
    shutdownHook.declareIn(cls);
}

void releasePinnedObjects()
{
    // `any` is asked afresh each time, so the loop ends only because `deleteWindow` takes the
    // window off the list. That call is virtual, so a window with a context of its own gives it up
    // here too.
    while (const auto window = openWindows.any())
        window->deleteWindow();
    VApplet::unpinAll();
}

} // namespace

// Creates the classes without their members. `Component` comes before `Applet` and `BaseWindow`,
// which need its id as their base. The members wait for `loadImplementation`, which looks up the
// classes made here.
VELT_EXPORT int loadNames()
{
    VNamespace* vgx = libManager->createChildNamespace(libManager->findGlobalNamespace(u"Library"), u"VGX");
    const u32 object = libManager->classId_Object();
    libManager->createClass(vgx, u"Graphics", object, createObject<VGraphics>);
    const u32 component =
        libManager->classIdOfClass(libManager->createClass(vgx, u"Component", object, createObject<VComponent>));
    libManager->createClass(vgx, u"Applet", component, createObject<VApplet>);
    libManager->createClass(vgx, u"BaseWindow", component, createObject<VBaseWindow>);
    return namesLoaded;
}

VELT_EXPORT int loadImplementation()
{
    reportMissingGraphicsAsRuntimeErrors();
    declareComponent(classOf<VComponent>());
    // Nothing is left to do in the body, as the C++ constructor has already pinned and listed the
    // applet.
    membersOf<VApplet>().constructor({}, [](VApplet&) {});
    declareBaseWindow(classOf<VBaseWindow>());
    return 0;
}

// Clears a wish to quit on the calling thread alone, since the flag is kept per thread, and hands
// over the function that releases windows and applets.
VELT_EXPORT int initStaticAttributes()
{
    resetMessageLoop();
    shutdownHook.install(releasePinnedObjects);
    return 0;
}

} // namespace velt
