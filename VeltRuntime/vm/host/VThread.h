// The native object of `Thread`: one method, run once on an operating-system thread of its own.
#pragma once

#include "velt/VLibInterface.h"
#include "vm/host/VSchedulerBase.h"

namespace velt {

/// The operations that a program calls are entered in the heap, and fail as natives do: by throwing NativeFailure or
/// NullArgument.
class VThread final : public VObject {
public:
    explicit VThread(VClass* cls) : VObject(cls) {}

    static VObject* createInstance(VClass* cls);
    /// Declares the members of `Thread` and `IRun`. The core library defines it.
    static void loadImplementation();

    /// Always refuses.
    VObject* copy(ObjectMap* objectMap) const override;
    std::u16string getText() const override { return u"Thread"; }
    void gcTraverse() override;

    /// `target` is a reference of type `IRun`.
    void construct(Reference target, Reference argument);
    /// `target` is a `method` value.
    void constructStatic(u32 target, Reference argument);
    void start();
    /// Waits for the end of the run, also while the program stops. Null when the run gave no result, and when the
    /// program stops while the run can't end: it was never started, or waits for this thread in its turn.
    Reference getReturnValue();
    /// Whether the run has ended, or was skipped.
    bool hasEnded() const { return currentScheduler->hasHappened(finished_); }
    /// Ends early when the program stops.
    static void sleep(u32 milliseconds);

private:
    enum class State : u8 { Blank, Constructing, Constructed, Started };

    bool advance(State from, State to) { return state_.compare_exchange_strong(from, to); }
    void setTarget(const VMethodAbstract& method, VObject* receiver, Reference argument);
    void run() noexcept;
    u32 invokeTarget(VExecutionContext& context);

    std::atomic<State> state_ = State::Blank;
    const VMethodAbstract* targetMethod_ = nullptr;
    Reference targetObject_;
    Reference argument_;
    Reference returnValue_;
    VSchedulerBase::Event finished_;
};

} // namespace velt
