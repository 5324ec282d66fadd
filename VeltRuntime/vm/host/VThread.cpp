/*
 * Implements the thread object that programs use. Construction stores a target method, its
 * receiver and one argument; starting roots the object and launches a system thread, which
 * attaches itself, invokes the target, stores the result and signals the end. The atomic state
 * admits one construction and one start. `getReturnValue` waits for that signal before it reads
 * the result.
 */
#include "vm/host/VThread.h"

#include "velt/Native.h"
#include "vm/Collector.h"
#include "vm/host/Guarded.h"

#include <thread>

namespace velt {
namespace {

/// A plain `method` value can be any method at all.
bool isThreadTarget(const VMethodAbstract& method)
{
    const VParamList& parameters = method.parameters();
    return method.isStatic() && method.type().isReference() && parameters.size() == 1 &&
           parameters[0].type->isReference();
}

} // namespace

VObject* VThread::createInstance(VClass* cls)
{
    return new VThread(cls);
}

VObject* VThread::copy(ObjectMap*) const
{
    throw VRuntimeException(u"INVALID CALL TO THREAD COPY CONSTRUCTOR");
}

void VThread::gcTraverse()
{
    if (!markAndTraceAttributes())
        return;
    // These references are native fields, not attributes, so they need tracing of their own.
    for (const Reference* field : {&targetObject_, &argument_, &returnValue_})
        trace(loadSharedReference(field).object());
}

void VThread::construct(Reference target, Reference argument)
{
    if (target.isNull())
        throw NullArgument{};
    // The interface offset selects the method in the receiver's v-table. An offset of 5 needs at
    // least 6 entries, and an empty slot is refused too.
    const Methods& vTable = target.object()->getClass()->vTable();
    if (target.interfaceOffset() >= vTable.size() || !vTable[target.interfaceOffset()])
        throw NativeFailure{u"NULL TARGET METHOD"};
    setTarget(*vTable[target.interfaceOffset()], target.object(), argument);
}

void VThread::constructStatic(u32 target, Reference argument)
{
    const VMethodAbstract* method = VClassRegistry::methodAt(target);
    if (!method)
        throw NullArgument{};
    if (!isThreadTarget(*method))
        throw NativeFailure{u"THE TARGET OF A THREAD MUST BE A STATIC METHOD THAT TAKES AND RETURNS AN OBJECT"};
    setTarget(*method, nullptr, argument);
}

void VThread::setTarget(const VMethodAbstract& method, VObject* receiver, Reference argument)
{
    // Of several callers only one gets past this exchange. `Constructing` also keeps `start` out
    // until all the fields are set, when the state becomes `Constructed`.
    if (!advance(State::Blank, State::Constructing))
        throw NativeFailure{u"THREAD HAS ALREADY BEEN CONSTRUCTED"};
    targetMethod_ = &method;
    storeReference(*this, &targetObject_, Reference(receiver));
    storeReference(*this, &argument_, argument);
    state_ = State::Constructed;
}

void VThread::start()
{
    if (!advance(State::Constructed, State::Started))
        throw NativeFailure{state_ == State::Started ? u"THREAD HAS ALREADY BEEN STARTED" : u"THREAD HAS NO TARGET"};
    // The root must precede the launch, because the new thread removes it at its end and may
    // finish before `launch` returns.
    addGcRoot(*this);
    if (!currentScheduler->launch(finished_, [this] { run(); })) {
        removeGcRoot(*this);
        // It carries no message, since `launch` has already printed the reason.
        throw NativeFailure{};
    }
}

void VThread::run() noexcept
{
    // The attachment ends with the lambda, so the thread is detached before its end is signalled.
    // A stop request that came before the target began skips it and counts as success.
    const bool hasSucceeded = guarded([this] {
        VSchedulerBase::Attachment attachment(*currentScheduler, *this);
        return attachment.context.isStopRequested() || !isFailure(invokeTarget(attachment.context));
    });
    // The failure is recorded before the signal, so whoever wakes from the wait can already see
    // it.
    if (!hasSucceeded)
        currentScheduler->fail();
    currentScheduler->signal(finished_);
    // From here on the collector may destroy this object.
    removeGcRoot(*this);
}

u32 VThread::invokeTarget(VExecutionContext& context)
{
    // A library method goes through the interpreter too, which checks its argument and takes over its result.
    Reference result;
    const auto* arguments = reinterpret_cast<const u8*>(&argument_);
    const u32 status =
        dynamic_cast<const VMethodLibrary*>(targetMethod_)
            ? context.invoke(*targetMethod_, targetObject_.object(), arguments, &result)
            : targetMethod_->invokeWithResult(targetObject_.object(), targetMethod_->frameWith(argument_), &result);
    // The result is stored only on success, and before `run` signals the end. After a failure the
    // return value stays null.
    if (status == STEP_OK) {
        const HeapAccess heap;
        storeReference(*this, &returnValue_, Reference(result.object()));
    }
    return status;
}

Reference VThread::getReturnValue()
{
    // The caller's own end is passed along so that a circle of waiting threads can be recognised
    // when the program stops.
    VThread* caller = VSchedulerBase::currentThread();
    return currentScheduler->await(finished_, caller ? &caller->finished_ : nullptr) ? returnValue_ : Reference();
}

/// A request to stop is for the thread's next instruction, so the sleep lasts its time, and the end of the program
/// waits for it.
void VThread::sleep(u32 milliseconds)
{
    // The thread leaves the heap while it sleeps, as it does for any long wait.
    const BlockingRegion outsideHeap;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace velt
