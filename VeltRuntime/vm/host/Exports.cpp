#include "velt/Exports.h"

#include "vm/host/Guarded.h"
#include "vm/host/ProgramLoader.h"
#include "vm/host/Runtime.h"
#include "vm/host/RuntimeClaim.h"
#include "vm/host/VSchedulerApp.h"
#include "vm/host/VSchedulerControl.h"

#include <utility>

namespace velt {
namespace {

constexpr i32 applicationWindowLimit = 10;
constexpr i32 appletWindowLimit = 1;

/// A use of the runtime that the host begins and ends by separate calls. It has no destructor: when a host exits
/// without ending it, the program's threads may still be running, and nothing can safely be shut down.
class HostedUse {
public:
    bool begin(std::unique_ptr<Runtime> runtime)
    {
        if (!runtime)
            return false;
        runtime_ = runtime.release();
        return true;
    }
    void end() { const std::unique_ptr<Runtime> ending(std::exchange(runtime_, nullptr)); }
    bool isActive() const { return runtime_ != nullptr; }

private:
    Runtime* runtime_ = nullptr;
};

HostedUse compilerUse;
HostedUse appletUse;

/// Runs the action when the call can claim the runtime. A call that is refused gives false, 0 or null.
template <class Action>
auto claimed(Action action) -> decltype(action())
{
    const RuntimeClaim claim;
    return claim.isHeld() ? action() : decltype(action())();
}

/// Runs the action on the applet's scheduler, and fails when the handle is not that of one. A handle that outlived
/// its shutdown names no object any more, so it is compared before it is followed.
template <class Action>
auto withControl(VSchedulerBase* scheduler, Action action)
{
    return guarded([&] {
        auto* control = scheduler == currentScheduler ? dynamic_cast<VSchedulerControl*>(scheduler) : nullptr;
        return control ? action(*control) : decltype(action(*control))();
    });
}

/// A host may hand a null pointer for a name, which names no file.
std::u16string_view nameOf(const char16_t* fileName)
{
    return fileName ? fileName : u"";
}

/// The reader of a host that has no further files to give.
u8* readNothing(const char16_t*, u32*)
{
    return nullptr;
}

template <class... Arguments>
bool sendEvent(VSchedulerBase* scheduler, AppletEvent event, Arguments... arguments)
{
    return claimed([&] {
        return withControl(scheduler, [&](VSchedulerControl& control) { return control.send(event, arguments...); });
    });
}

} // namespace

bool runApplication(const char16_t* fileName, int argc, const char16_t* const* argv)
{
    return claimed([&] {
        // The runtime outlives the guard, since what a library throws must be caught before the library is unloaded.
        std::unique_ptr<Runtime> runtime;
        return guarded([&] {
            auto scheduler = std::make_unique<VSchedulerApp>();
            VSchedulerApp& appScheduler = *scheduler;
            runtime = Runtime::initRuntime(std::move(scheduler), applicationWindowLimit);
            return runtime && loadApplicationFile(nameOf(fileName)) && appScheduler.run(argc, argv);
        });
    });
}

bool initCompiler()
{
    return claimed([] { return guarded([] { return compilerUse.begin(Runtime::initCompiler()); }); });
}

bool compileFile(const char16_t* sourceFile, const char16_t* outputDirectory)
{
    return claimed([&] {
        if (!sourceFile || !outputDirectory)
            return false;
        return compilerUse.isActive() && guarded([&] { return compileToClassFiles(sourceFile, outputDirectory); });
    });
}

void shutdownCompiler()
{
    claimed([] { compilerUse.end(); });
}

bool initControl()
{
    return claimed([] {
        return guarded([] {
            return appletUse.begin(Runtime::initRuntime(std::make_unique<VSchedulerControl>(), appletWindowLimit));
        });
    });
}

VSchedulerBase* getScheduler()
{
    return claimed([] { return currentScheduler; });
}

u32 loadApplet(VFileReader reader, const char16_t* fileName, const u8* data, u32 size)
{
    return claimed([&]() -> u32 {
        if (!appletUse.isActive() || (!data && size > 0))
            return 0;
        return guarded([&] { return loadAppletClass(reader ? reader : readNothing, nameOf(fileName), {data, size}); });
    });
}

bool createApplet(u32 classId, HostComponent* host)
{
    return claimed([&] {
        return withControl(currentScheduler,
                           [&](VSchedulerControl& control) { return control.createApplet(classId, host); });
    });
}

bool callIdleCtl(VSchedulerBase* scheduler)
{
    return sendEvent(scheduler, AppletEvent::Idle);
}

bool callPaintCtl(VSchedulerBase* scheduler)
{
    return sendEvent(scheduler, AppletEvent::Paint);
}

bool callKeyDownCtl(VSchedulerBase* scheduler, u32 key)
{
    return sendEvent(scheduler, AppletEvent::KeyDown, key);
}

bool callMouseButtonDownCtl(VSchedulerBase* scheduler, u32 button)
{
    return sendEvent(scheduler, AppletEvent::MouseButtonDown, button);
}

bool callMouseButtonUpCtl(VSchedulerBase* scheduler, u32 button)
{
    return sendEvent(scheduler, AppletEvent::MouseButtonUp, button);
}

bool callMouseMoveCtl(VSchedulerBase* scheduler, u32 x, u32 y)
{
    return sendEvent(scheduler, AppletEvent::MouseMove, x, y);
}

bool callSizeCtl(VSchedulerBase* scheduler, u32 width, u32 height)
{
    return sendEvent(scheduler, AppletEvent::Size, width, height);
}

u32 onFocusEventCtl(VSchedulerBase* scheduler, u32 focus)
{
    return claimed([&] {
        return withControl(scheduler, [&](VSchedulerControl& control) { return control.onFocusEvent(focus); });
    });
}

void shutdownControl()
{
    claimed([] { appletUse.end(); });
}

} // namespace velt
