// A native library that lets a program set a window's static event handlers: `Handlers.set(window, slot, handler)`.
#include "common/Members.h"
#include "common/VComponent.h"

namespace velt {
namespace {

enum class MethodValue : u32 {};

VClass* handlersClass = nullptr;

} // namespace

template <>
struct VeltType<MethodValue> {
    static VType* make() { return libManager->newType(libManager->classId_method()); }
};

VELT_EXPORT int loadNames()
{
    VNamespace* library = libManager->findGlobalNamespace(u"Library");
    handlersClass = libManager->createClass(library, u"Handlers", libManager->classId_Object(), createObject<VObject>);
    return namesLoaded;
}

VELT_EXPORT int loadImplementation()
{
    Members(handlersClass)
        .staticMethod(u"set", {u"component", u"slot", u"handler"},
                      [](VComponent& component, u32 slot, MethodValue handler) {
                          component.setEventHandler(ComponentEvent{slot}, methodOfValue(static_cast<u32>(handler)));
                      });
    return 0;
}

} // namespace velt
