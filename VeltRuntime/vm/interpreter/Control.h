// The instructions that jump, switch and throw.
#pragma once

#include "vm/interpreter/Instruction.h"

namespace velt::handlers {

u32 jump(const Instruction* at, Registers registers, VExecutionContext& context);

/// Switch over register b. The operand is the SwitchTable.
u32 switchDense(const Instruction* at, Registers registers, VExecutionContext& context);
u32 switchSparse(const Instruction* at, Registers registers, VExecutionContext& context);
u32 switchString(const Instruction* at, Registers registers, VExecutionContext& context);

/// Throws the exception in register b.
u32 throwException(const Instruction* at, Registers registers, VExecutionContext& context);
/// Sends the exception that waits in register b, if one does, on its way.
u32 endFinally(const Instruction* at, Registers registers, VExecutionContext& context);
/// Raises ExceptionNullReference, with the operand as its message, when register b is null.
u32 checkNotNull(const Instruction* at, Registers registers, VExecutionContext& context);

} // namespace velt::handlers
