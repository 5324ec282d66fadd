/*
 * Gives `Thread` its members and `IRun` its abstract `run`. The two constructors differ only in
 * the type of the target: a Runnable goes to construct, and a ThreadFunction to constructStatic.
 * The type of a ThreadFunction is described by the veltTypeOf specialization.
 */
#include "corelib/Members.h"
#include "vm/host/VThread.h"

namespace velt {
namespace {

/// An `IRun`, with the interface offset at which its `run` lies.
struct Runnable {
    static constexpr u32 classId = coreClasses::IRun;

    Reference reference;
};

/// A reference to a static method that takes an `Object` and gives one.
enum class ThreadFunction : u32 {};

} // namespace

// A specialization must be declared before the first use that would instantiate the template, so
// this stands above loadImplementation.
template <>
TypePtr veltTypeOf<ThreadFunction>()
{
    VTypeList parameterTypes;
    parameterTypes.add(veltTypeOf<VObject>());
    return std::make_unique<VTypeMethodRef>(veltTypeOf<VObject>(), coreClasses::voidId, std::move(parameterTypes));
}

void VThread::loadImplementation()
{
    Members members(coreClasses::Thread);
    members.constructor({u"target", u"arg"}, [](VThread& self, Runnable target, VObject* argument) {
        self.construct(target.reference, Reference(argument));
    });
    // The enum keeps this overload apart from a plain `u32`; the number inside it is what
    // constructStatic takes.
    members.constructor({u"target", u"arg"}, [](VThread& self, ThreadFunction target, VObject* argument) {
        self.constructStatic(static_cast<u32>(target), Reference(argument));
    });
    members.method(u"getReturnValue", {}, [](VThread& self) { return self.getReturnValue().object(); });
    members.method(u"start", {}, [](VThread& self) { self.start(); });
    members.staticMethod(u"sleep", {u"milliseconds"}, [](u32 milliseconds) { sleep(milliseconds); });

    VParamList parameters;
    parameters.add(u"arg", veltTypeOf<VObject>());
    // `run` takes an `Object` and gives one, the same shape as a ThreadFunction.
    VInterface* runnable = VClassRegistry::at(coreClasses::IRun).asInterface();
    runnable->addAbstractMethod(VAccess::Public, veltTypeOf<VObject>(), u"run", std::move(parameters));
}

} // namespace velt
