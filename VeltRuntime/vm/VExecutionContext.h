// The interpreter of one thread: its call stack, and the ways into and out of running code.
#pragma once

#include "model/Execution.h"
#include "platform/VirtualMemory.h"
#include "vm/Mutator.h"
#include "vm/VFrame.h"
#include "vm/interpreter/Routine.h"

namespace velt {

class VException;

class VExecutionContext final : public Mutator {
public:
    /// Makes the calling thread an interpreter thread, outside the heap, until the context is destroyed on that same
    /// thread. The collector must exist. Throws std::bad_alloc when there is no room for the call stack.
    VExecutionContext();
    ~VExecutionContext() override;

    static VExecutionContext* current() { return static_cast<VExecutionContext*>(Mutator::current()); }

    /// Runs a bytecode or library method on the context's own thread, from either side of the heap. The arguments lie
    /// packed in declaration order; references among them and the receiver are checked against the method's types.
    /// `result` may be null, and a reference stored there is kept alive as by `keepAlive`. Gives STEP_OK,
    /// INVOKE_STOPPED, or a failure whose cause has been printed. It never throws.
    u32 invoke(const VMethodAbstract& method, VObject* self, const u8* arguments, void* result);

    /// From any thread: makes the running invocation, and every later one, end with INVOKE_STOPPED.
    void requestStop();
    bool isStopRequested() const { return isStopRequested_; }

    // The rest is for the instructions. Those that give a step result leave the current frame ready to go on.

    VFrame& currentFrame() const { return *frame_; }
    bool hasRoomFor(const Routine& routine, const u8* registers) const
    {
        return registers + routine.frameBytes + frameMargin <= reinterpret_cast<const u8*>(frame_);
    }
    void pushFrame(const Routine& routine, u8* registers)
    {
        --frame_;
        frame_->routine = &routine;
        frame_->registers = registers;
    }
    VFrame& popFrame() { return *++frame_; }

    /// Answers an interruption, before the instruction at `position`.
    [[gnu::cold]] u32 pollAt(const Instruction* position);

    /// Calls a library method whose receiver and arguments are the registers from `first` on. The result replaces the
    /// first of them.
    u32 callNative(const Instruction* at, const VMethodLibrary& method, u8* first);

    /// Raises a new exception of a core class at the instruction.
    [[gnu::cold]] u32 raiseException(const Instruction* at, u32 classId, const char16_t* message);
    /// Finds the block that takes the exception, in this frame or in its callers, or reports it as unhandled.
    u32 dispatchException(const Instruction* at, VException& exception, bool isNewlyRaised);

private:
    /// The room above a frame's registers: for the next frame's record, and for zeroing more locals than there are.
    static constexpr std::size_t frameMargin = 128;

    /// Runs the instruction at which the current frame stands, and those that it leads to by itself.
    u32 step();
    u32 invokeInHeap(const VMethodAbstract& method, VObject* self, const u8* arguments, u8* result);
    u32 run(const Routine& routine, u8* registers);
    u32 callLibrary(const VMethodLibrary& method, VObject* self, u8* block);
    void traverseFrames(std::vector<VObject*>& roots) const override;
    const VFrame* outermostFrame() const;

    // The registers grow upward from the start of the stack, and the frame records downward from its end.
    VFrame* frame_;
    std::atomic<bool> isStopRequested_ = false;
    platform::VirtualMemory stack_;
};

} // namespace velt
