/*
 * Keeps account of the threads of a run: it attaches their contexts, launches and retires system
 * threads, and passes on stop requests. One mutex guards the lists, the stop flag and the state of
 * the events, so a thread that attaches, waits or retires sees a consistent picture. Stopping sets
 * the flag, wakes the waiters, and then joins the launched threads before the main thread is
 * detached.
 */
#include "vm/host/VSchedulerBase.h"

#include "model/Utilities.h"
#include "velt/Text.h"
#include "vm/Collector.h"
#include "vm/RuntimeThread.h"
#include "vm/host/VThread.h"

#include <stdexcept>
#include <system_error>
#include <utility>

namespace velt {
namespace {

// Set for as long as an Attachment lives on this thread, and null otherwise.
constinit thread_local VThread* attachedThread = nullptr;

/// Prints the system's reason, such as that the user may have no more threads, before what it kept from starting.
Failure reportRefusedThread(const std::system_error& error, std::u16string_view what)
{
    std::u16string reason = fromUtf8Replacing(error.code().message());
    toUpperInPlace(reason);
    runtimeError(u"THE SYSTEM REFUSED A NEW THREAD: " + reason);
    return runtimeError(what);
}

} // namespace

VSchedulerBase::Attachment::Attachment(VSchedulerBase& scheduler, VThread& thread) : scheduler_(scheduler)
{
    // The context is listed and the stop flag read under one lock. A stop request therefore either
    // finds the context in the list or has already set the flag, so a thread that attaches late is
    // stopped too.
    const std::lock_guard lock(scheduler_.mutex_);
    entry_ = scheduler_.contexts_.insert(scheduler_.contexts_.end(), &context);
    if (scheduler_.isStopRequested_)
        context.requestStop();
    attachedThread = &thread;
}

VSchedulerBase::Attachment::~Attachment()
{
    attachedThread = nullptr;
    const std::lock_guard lock(scheduler_.mutex_);
    scheduler_.contexts_.erase(entry_);
}

VThread* VSchedulerBase::currentThread()
{
    if (!currentScheduler || !currentScheduler->hasStarted_)
        throw std::runtime_error("THREAD LOCAL STORAGE HAS NOT BEEN ALLOCATED");
    return attachedThread;
}

bool VSchedulerBase::start()
{
    if (hasStarted_)
        return true;
    if (!attachMainThread() || !startCollectorThread())
        return runtimeError(u"FAILED TO START THE SCHEDULER");
    hasStarted_ = true;
    return true;
}

bool VSchedulerBase::startCollectorThread()
{
    try {
        startCollector();
        return true;
    } catch (const std::system_error& error) {
        return reportRefusedThread(error, u"FAILED TO START THE COLLECTOR THREAD");
    }
}

bool VSchedulerBase::attachMainThread()
{
    try {
        mainThread_ = new VThread(&VClassRegistry::classAt(coreClasses::Thread));
        // The root comes before the registration, so the collector never knows the object without
        // its root.
        addGcRoot(*mainThread_);
        mainThread_->registerWithGc();
        mainAttachment_.emplace(*this, *mainThread_);
        return true;
    } catch (const std::bad_alloc&) {
        return runtimeError(u"FAILED TO INITIALIZE THE MAIN THREAD");
    }
}

void VSchedulerBase::stop()
{
    // The order matters: the threads are told to stop before they are joined, and the main thread
    // stays attached and rooted until they are gone. A second call finds nothing left to release.
    requestStopAll();
    joinAll();
    mainAttachment_.reset();
    if (mainThread_)
        removeGcRoot(*std::exchange(mainThread_, nullptr));
}

void VSchedulerBase::requestStopAll()
{
    const std::lock_guard lock(mutex_);
    // Only the first request walks the lists. Contexts that attach later read the flag in their
    // constructor.
    if (std::exchange(isStopRequested_, true))
        return;
    for (VExecutionContext* context : contexts_)
        context->requestStop();
    // The waiters test their condition again, now with the stop flag set.
    for (Event* event : awaited_)
        event->changed_.notify_all();
}

void VSchedulerBase::fail()
{
    hasFailed_ = true;
    requestStopAll();
}

bool VSchedulerBase::launch(Event& end, std::function<void()> routine)
{
    threadsShareHeap = true;
    // The new thread's entry is complete before that thread can take the lock to retire.
    const std::lock_guard lock(mutex_);
    // The list node is made first because the thread needs an iterator to its own entry. Splicing
    // moves the node without invalidating that iterator, and a refused thread leaves `running_`
    // untouched.
    std::list<std::thread> entry(1);
    try {
        entry.front() = std::thread(&VSchedulerBase::threadEntry, this, std::move(routine), entry.begin());
    } catch (const std::system_error& error) {
        return reportRefusedThread(error, u"FAILED TO START THREAD");
    }
    running_.splice(running_.end(), entry);
    end.isExpected_ = true;
    return true;
}

void VSchedulerBase::threadEntry(const std::function<void()>& routine, std::list<std::thread>::iterator self)
{
    markRuntimeThread();
    routine();
    retire(self);
}

void VSchedulerBase::retire(std::list<std::thread>::iterator self)
{
    std::unique_lock lock(mutex_);
    // Handles pass along a chain. If A, B and C retire in that order, B joins A, C joins B, and
    // `joinAll` joins C.
    std::thread previous = std::exchange(lastRetired_, std::move(*self));
    running_.erase(self);
    if (running_.empty())
        noneRunning_.notify_all();
    // The join may block, so it happens without the lock.
    lock.unlock();
    if (previous.joinable())
        previous.join();
}

void VSchedulerBase::joinAll()
{
    std::unique_lock lock(mutex_);
    // The last thread stores its handle in `lastRetired_` before it empties the list, under the
    // same lock. Joining that handle thus waits for the whole chain.
    noneRunning_.wait(lock, [this] { return running_.empty(); });
    std::thread last = std::move(lastRetired_);
    lock.unlock();
    if (last.joinable())
        last.join();
}

void VSchedulerBase::signal(Event& end)
{
    const std::lock_guard lock(mutex_);
    end.hasHappened_ = true;
    end.changed_.notify_all();
}

bool VSchedulerBase::hasHappened(const Event& end)
{
    const std::lock_guard lock(mutex_);
    return end.hasHappened_;
}

bool VSchedulerBase::await(Event& end, Event* own)
{
    // Declared before the lock and so destroyed after it: the mutex is already released when the
    // thread goes back into the heap.
    const BlockingRegion outsideHeap;
    std::unique_lock lock(mutex_);
    // An event is listed once for each waiter, and the iterator removes only this waiter's entry.
    const auto entry = awaited_.insert(awaited_.end(), &end);
    if (own)
        own->awaited_ = &end;
    // A wait that closes a circle sees it here, and the others of the circle see it at the stop request, or wake when
    // this thread ends.
    end.changed_.wait(lock, [&] { return end.hasHappened_ || (isStopRequested_ && !canStillHappen(end)); });
    if (own)
        own->awaited_ = nullptr;
    awaited_.erase(entry);
    return end.hasHappened_;
}

bool VSchedulerBase::canStillHappen(const Event& end) const
{
    // Only an attached thread waits, so a chain that is longer than their number comes back on itself.
    const Event* next = &end;
    // Suppose two attached threads, A and B, wait for each other. With a size of 2 the loop takes
    // three steps, from B to A, to B and to A again, finds no end that can come, and gives false.
    for (std::size_t steps = 0; steps <= contexts_.size(); ++steps) {
        if (next->hasHappened_ || (next->isExpected_ && !next->awaited_))
            return true;
        if (!next->isExpected_)
            return false;
        next = next->awaited_;
    }
    return false;
}

// Runs a method for native code on the context of the current thread. A failure stops the whole
// program, and its status still goes back to the caller.
u32 runBytecode(const VMethodBytecode& method, VObject* self, const u8* arguments, void* result)
{
    if (!VSchedulerBase::currentThread()) {
        // The library that asked may go on as if nothing had happened, so the program does not.
        if (currentScheduler)
            currentScheduler->fail();
        runtimeError(u"BYTECODE CALLED FROM A THREAD THAT IS NO INTERPRETER THREAD");
        return STEP_INVALID_OPERATION;
    }
    const u32 status = VExecutionContext::current()->invoke(method, self, arguments, result);
    if (isFailure(status)) {
        currentScheduler->fail();
        runtimeError(u"BYTECODE ERROR ENCOUNTERED");
    }
    return status;
}

} // namespace velt
