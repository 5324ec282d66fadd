// The threads of one run: it starts them, lets them wait for one another, and brings them all to an end.
#pragma once

#include "vm/VExecutionContext.h"

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

namespace velt {

class VThread;

class VSchedulerBase {
public:
    /// The end of a thread's run, which other threads can wait for. The scheduler's lock guards it.
    class Event {
        friend class VSchedulerBase;

        std::condition_variable changed_;
        bool hasHappened_ = false;
        /// Whether a thread has been launched that will make it happen.
        bool isExpected_ = false;
        /// The end that this thread is waiting for itself, while it waits.
        const Event* awaited_ = nullptr;
    };

    /// Makes the calling thread an interpreter thread, which stop requests reach, for as long as this lives.
    class Attachment {
    public:
        Attachment(VSchedulerBase& scheduler, VThread& thread);
        ~Attachment();

        VExecutionContext context;

    private:
        VSchedulerBase& scheduler_;
        std::list<VExecutionContext*>::iterator entry_;
    };

    virtual ~VSchedulerBase() = default;

    /// Ends every thread. It is called on the thread that started the scheduler, and a second call does nothing.
    virtual void stop();

    /// Makes every thread, the main one and those still to come included, end at its next poll.
    void requestStopAll();
    /// The same, for a program that has failed.
    void fail();
    bool hasFailed() const { return hasFailed_; }

    /// Runs `routine`, which must not throw and signals `end` last, on a new operating-system thread. False, after
    /// printing why, when the system has none to give.
    bool launch(Event& end, std::function<void()> routine);

    void signal(Event& end);
    bool hasHappened(const Event& end);
    /// Waits outside the heap, without a time-out, for the end of another thread. `own` is the end of the calling
    /// thread, through which other threads that wait for it wait for this end too. Gives whether the end has come.
    ///
    /// A wait on its own could outlast the program: once the program is stopping, it gives up when that thread can no
    /// longer end by itself, since it was never started or waits in a circle of threads that wait for one another.
    /// Every other thread that is awaited ends at its next poll, and so does the waiting thread after it.
    bool await(Event& end, Event* own);

    /// Null on a thread that is no interpreter thread. Throws std::runtime_error until a scheduler has started.
    static VThread* currentThread();

protected:
    /// Makes the calling thread the main thread, and starts the collector. A failure is printed.
    bool start();

private:
    bool attachMainThread();
    bool startCollectorThread();
    /// Whether the thread of this end runs, or waits along a chain of threads that leads to one that runs or has
    /// ended. The caller holds the lock.
    bool canStillHappen(const Event& end) const;
    void threadEntry(const std::function<void()>& routine, std::list<std::thread>::iterator self);
    void retire(std::list<std::thread>::iterator self);
    void joinAll();

    VThread* mainThread_ = nullptr;
    std::optional<Attachment> mainAttachment_;
    std::atomic<bool> hasStarted_ = false;
    std::atomic<bool> hasFailed_ = false;

    // Whoever holds this lock waits for nothing else, the collector least of all, so it can be taken inside the heap.
    std::mutex mutex_;
    bool isStopRequested_ = false;
    std::list<VExecutionContext*> contexts_;
    std::list<Event*> awaited_;
    std::list<std::thread> running_;
    std::condition_variable noneRunning_;
    /// Each thread that ends joins the one that ended before it, so only one is ever left to be joined.
    std::thread lastRetired_;
};

/// Null between runs and under the compiler.
inline VSchedulerBase* currentScheduler = nullptr;

} // namespace velt
