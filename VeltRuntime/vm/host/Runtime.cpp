#include "vm/host/Runtime.h"

#include "model/VNamespace.h"
#include "vm/Collector.h"
#include "vm/CoreLibrary.h"
#include "vm/Program.h"
#include "vm/host/AppletClasses.h"
#include "vm/host/Guarded.h"
#include "vm/host/SlotGate.h"

#include <set>

namespace velt {
namespace {

void registerStaticObjects()
{
    VClassRegistry::forEachStaticObject([](VObject* object) { object->registerWithGc(); });
}

void deleteStaticObjects()
{
    std::set<VObject*> objects; // Two attributes may hold the same one.
    VClassRegistry::forEachStaticObject([&](VObject* object) { objects.insert(object); });
    for (VObject* object : objects)
        delete object;
}

/// It outlives every use, so that a library's thread that calls it late meets a closed gate, not a destroyed object.
VLibManager& theManager()
{
    static VLibManager* const manager = new VLibManager;
    return *manager;
}

bool requireAppletClasses()
{
    if (!libManager->findClass(appletClassName))
        return runtimeError(u"NULL APPLET CLASS POINTER ENCOUNTERED");
    if (!libManager->findClass(componentClassName))
        return runtimeError(u"NULL COMPONENT CLASS POINTER ENCOUNTERED");
    if (!libManager->findClass(graphicsClassName))
        return runtimeError(u"NULL GRAPHICS CLASS POINTER ENCOUNTERED");
    return true;
}

} // namespace

std::unique_ptr<Runtime> Runtime::initRuntime(std::unique_ptr<VSchedulerBase> scheduler, i32 maxWindows)
{
    return start(std::move(scheduler), maxWindows);
}

std::unique_ptr<Runtime> Runtime::initCompiler()
{
    return start(nullptr, std::nullopt);
}

std::unique_ptr<Runtime> Runtime::start(std::unique_ptr<VSchedulerBase> scheduler, std::optional<i32> maxWindows)
{
    if (libManager)
        return runtimeError(u"THE RUNTIME IS ALREADY IN USE");
    if (maxWindows)
        VLibManager::resetWindows(*maxWindows);
    std::unique_ptr<Runtime> runtime(new Runtime);
    runtime->scheduler_ = std::move(scheduler);
    // What a library throws is caught here, while the library is still loaded.
    if (!guarded([&] { return runtime->bootstrap(); }))
        return runtimeError(u"ERROR ENCOUNTERED WHILE LOADING LIBRARIES");
    return runtime;
}

bool Runtime::bootstrap()
{
    slotGate::open();
    libManager = &theManager();
    currentScheduler = scheduler_.get();
    createGlobalNamespaces();
    VClassRegistry::createClass(veltLangNamespace(), u"void", true);
    if (scheduler_)
        createCollector();
    return createLibManager();
}

bool Runtime::createLibManager()
{
    if (!libraries_.loadLibraries(theManager()))
        return runtimeError(u"ERROR ENCOUNTERED WHILE INITIALIZING EXTERNAL LIBRARY MODULES");
    if (!loadLibraryClassNames())
        return runtimeError(u"ERROR ENCOUNTERED WHILE LOADING LIBRARY CLASS NAMES");
    loadCoreImplementation();
    libraries_.loadImplementations();
    if (!initAllStaticAttributes())
        return runtimeError(u"ERROR ENCOUNTERED WHILE INITIALIZING STATIC ATTRIBUTES");
    if (scheduler_)
        registerStaticObjects();
    return true;
}

bool Runtime::loadLibraryClassNames()
{
    registerCoreClasses();
    if (!libraries_.loadLibraryNames())
        return runtimeError(u"ERROR ENCOUNTERED WHILE LOADING EXTERNAL LIBRARY CLASS NAMES");
    if (!requireAppletClasses())
        return runtimeError(u"ERROR ENCOUNTERED WHILE INITIALIZING EXTERNAL LIBRARY CLASSES");
    return true;
}

bool Runtime::initAllStaticAttributes()
{
    VClassRegistry::layoutAttributes();
    if (!VClassRegistry::createStaticAttributeTables())
        return runtimeError(u"ERROR ENCOUNTERED CREATING STATIC ATTRIBUTE TABLES");
    initCoreStaticAttributes();
    libraries_.initStaticAttributes();
    return true;
}

Runtime::~Runtime()
{
    guarded([this] { releaseObjects(); });
    // What is freed from here on, a library's call would use.
    slotGate::close();
    currentScheduler = nullptr;
    scheduler_.reset();
    releaseProgram();
    VClassRegistry::deleteAllClasses();
    destroyGlobalNamespaces();
    libraries_.unloadLibraryModules();
    libManager = nullptr;
}

void Runtime::releaseObjects()
{
    if (scheduler_)
        scheduler_->stop();
    // The collector's thread marks through the slots too, and must not be refused while it may still free objects.
    stopCollectorThread();
    // The program has ended, but the destructors that the last collections run may still make and register objects.
    slotGate::admitOnlyThisThread();
    if (scheduler_) {
        // A start-up that failed half way has not registered them.
        registerStaticObjects();
        shutdownCollector();
    } else {
        deleteStaticObjects();
    }
}

} // namespace velt
