/*
 * Creates an applet from a class id and keeps it rooted until the stop. Creation checks the class,
 * makes the object, connects it to its host and graphics, runs the constructor and then sends
 * Init. Later events go through the v-table slots that `AppletEvent` numbers.
 */
#include "vm/host/VSchedulerControl.h"

#include "vm/Collector.h"
#include "vm/host/AppletClasses.h"
#include "vm/host/Guarded.h"

#include <utility>

namespace velt {
namespace {

bool hasShapeOfApplet(const VClass& cls)
{
    // `send` indexes the v-table without a check, so slot 9, the highest, must exist: ten entries
    // at least.
    return cls.isApplet() && cls.vTable().size() > static_cast<u32>(AppletEvent::Size);
}

} // namespace

bool VSchedulerControl::createApplet(u32 classId, HostComponent* host)
{
    if (!start())
        return false;
    VClass* cls = classId < VClassRegistry::classTable().size() ? VClassRegistry::at(classId).asClass() : nullptr;
    if (!cls)
        return runtimeError(u"INVALID APPLET CLASS ID");
    if (!hasShapeOfApplet(*cls) || !instantiate(*cls))
        return runtimeError(u"START CLASS IS NOT AN APPLET");
    connectTo(host);
    return runDefaultConstructor() && send(AppletEvent::Init);
}

bool VSchedulerControl::instantiate(VClass& cls)
{
    // A program may have a class of its own that is named Applet, whose objects are of any native class.
    VObject* object = cls.factory()(&cls);
    applet_ = objectAs<VAppletBase>(object);
    const HeapAccess heap;
    // Only a real applet is rooted. An object of another native class is still registered, which
    // leaves it to the collector.
    if (applet_)
        addGcRoot(*applet_);
    if (object)
        object->registerWithGc();
    return applet_ != nullptr;
}

void VSchedulerControl::connectTo(HostComponent* host)
{
    applet_->host = host;
    const HeapAccess heap;
    auto* graphics = new VGraphics(libManager->findClass(graphicsClassName), host ? host->window : 0);
    graphics->registerWithGc();
    storeReference(*applet_, applet_->attributes(), Reference(graphics));
}

bool VSchedulerControl::runDefaultConstructor()
{
    for (const auto& method : applet_->getClass()->methods()) {
        if (!method->isConstructor() || !method->parameters().empty())
            continue;
        if (method->access() != VAccess::Public)
            return runtimeError(u"APPLET DEFAULT CONSTRUCTOR DOES NOT HAVE PUBLIC ACCESS");
        return invoke(*method);
    }
    // A class without a parameterless constructor is accepted as it is.
    return true;
}

void VSchedulerControl::stop()
{
    // Close must be sent before the base stops, since no bytecode runs after that, and while the
    // applet is still rooted.
    guarded([this] { return send(AppletEvent::Close); });
    if (applet_)
        removeGcRoot(*std::exchange(applet_, nullptr));
    VSchedulerBase::stop();
}

} // namespace velt
