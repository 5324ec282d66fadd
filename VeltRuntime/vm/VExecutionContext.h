// The interpreter of one thread.
#pragma once

#include "model/Execution.h"
#include "vm/Mutator.h"

namespace velt {

class VMethodAbstract;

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
    bool isStopRequested() const;

private:
    void appendRoots(std::vector<VObject*>& roots) const override;
};

} // namespace velt
