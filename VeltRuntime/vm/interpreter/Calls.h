// The instructions that call and return.
//
// A call's receiver and arguments lie in consecutive registers from `a` on. They become the first registers of the
// callee's frame where they are, and the callee leaves its result in the first of them.
#pragma once

#include "vm/interpreter/Dispatch.h"

namespace velt {

/// Null for any other kind of method.
const VMethodLibrary* asLibraryMethod(const VMethodAbstract& method);

/// The position of a frame that stands for a native caller. Returning to it ends the stepping.
const Instruction* nativeCallSite();

// These print the runtime error and give its step result.
[[gnu::cold]] u32 reportStackOverflow();
[[gnu::cold]] u32 reportInvalidMethodType();

namespace handlers {

/// The operand is the callee's Routine. `callMethod` first fetches the receiver from register b.
u32 callStaticMethod(const Instruction* at, Registers registers, VExecutionContext& context);
u32 callMethod(const Instruction* at, Registers registers, VExecutionContext& context);
/// Calls slot c of the v-table of the receiver, which it first fetches from register b.
u32 callVirtual(const Instruction* at, Registers registers, VExecutionContext& context);
/// Calls method b. The operand is the CallSite.
u32 callReference(const Instruction* at, Registers registers, VExecutionContext& context);
/// The operand is the library method.
u32 callNative(const Instruction* at, Registers registers, VExecutionContext& context);

u32 returnVoid(const Instruction* at, Registers registers, VExecutionContext& context);
/// Returns register b, or the constant.
u32 returnValue(const Instruction* at, Registers registers, VExecutionContext& context);
u32 returnConstant(const Instruction* at, Registers registers, VExecutionContext& context);
/// The end of a method that owes a result.
u32 missingReturn(const Instruction* at, Registers registers, VExecutionContext& context);

} // namespace handlers
} // namespace velt
