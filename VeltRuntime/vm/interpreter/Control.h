// The instructions that jump, switch and throw.
#pragma once

#include "vm/interpreter/Dispatch.h"

namespace velt::handlers {

struct Jump {
    VELT_STEP { return pollAndDispatch(at->advancedBy(at->a), registers, context); }
};

inline constexpr Handler jump = single<Jump>;

// The switches go by register b, and their operand is the SwitchTable. They only jump forward, so they need no poll.

struct SwitchDense {
    VELT_STEP
    {
        const auto& table = at->operand<const SwitchTable>();
        const u64 index = registers.get<u64>(at->b) - table.firstKey;
        return dispatch(at->advancedBy(index < table.dense.size() ? table.dense[index] : table.fallback), registers,
                        context);
    }
};

inline constexpr Handler switchDense = single<SwitchDense>;
u32 switchSparse(const Instruction* at, Registers registers, VExecutionContext& context);
u32 switchString(const Instruction* at, Registers registers, VExecutionContext& context);

/// Throws the exception in register b.
u32 throwException(const Instruction* at, Registers registers, VExecutionContext& context);
/// Sends the exception that waits in register b, if one does, on its way.
u32 endFinally(const Instruction* at, Registers registers, VExecutionContext& context);
/// Raises ExceptionNullReference, with the operand as its message, when register b is null.
u32 checkNotNull(const Instruction* at, Registers registers, VExecutionContext& context);

} // namespace velt::handlers
