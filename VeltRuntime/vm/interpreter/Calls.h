// The instructions that call and return.
//
// A call's receiver and arguments lie in consecutive registers from `a` on. They become the first registers of the
// callee's frame where they are, and the callee leaves its result in the first of them.
#pragma once

#include "model/VClass.h"
#include "vm/interpreter/Dispatch.h"

namespace velt {

/// Null for any other kind of method.
const VMethodLibrary* asLibraryMethod(const VMethodAbstract& method);

/// The position of a frame that stands for a native caller. Returning to it ends the stepping.
const Instruction* nativeCallSite();

// These print the runtime error and give its step result.
[[gnu::cold]] u32 reportStackOverflow();
[[gnu::cold]] u32 reportInvalidMethodType();
[[gnu::cold]] u32 reportNativeFailure();

inline constexpr const char16_t* nullReceiver = u"NULL CURRENT OBJECT";

/// Zeroing a few registers too many is faster than counting them. Those above the locals hold nothing yet.
[[gnu::always_inline]] inline void zeroLocals(const Routine& routine, u8* registers)
{
    constexpr u32 stride = 4 * registerSize;
    for (Register place = routine.firstLocal, end = routine.firstOperand; place < end; place += stride)
        std::memset(registers + place, 0, stride);
}

/// Gives the callee's first instruction, or null when the stack is full.
[[gnu::always_inline]] inline const Instruction* pushCall(const Routine& callee, u8* calleeRegisters,
                                                          const Instruction* at, VExecutionContext& context)
{
    if (!context.hasRoomFor(callee, calleeRegisters)) [[unlikely]]
        return nullptr;
    const Instruction* entry = callee.instructions.data();
    if (!entry)
        __builtin_unreachable();
    context.currentFrame().position = at;
    context.pushFrame(callee, calleeRegisters);
    zeroLocals(callee, calleeRegisters);
    return entry;
}

[[gnu::always_inline]] inline u32 enter(const Routine& callee, const Instruction* at, Registers registers,
                                        VExecutionContext& context)
{
    const Registers calleeRegisters{registers.base + at->a};
    const Instruction* entry = pushCall(callee, calleeRegisters.base, at, context);
    return entry ? pollAndDispatch(entry, calleeRegisters, context) : reportStackOverflow();
}

/// For a method of any kind whose receiver and arguments have been checked.
u32 callAny(const VMethodAbstract& method, const Instruction* at, Registers registers, VExecutionContext& context);

namespace handlers {

/// The operand is the callee's Routine.
struct CallStaticMethod {
    VELT_STEP { return enter(at->operand<const Routine>(), at, registers, context); }
};

/// The same, but first fetches the receiver from register b.
struct CallMethod {
    VELT_STEP
    {
        const auto receiver = registers.get<Reference>(at->b);
        if (!receiver.classObject()) [[unlikely]]
            return raiseNullReference(at, context, nullReceiver);
        registers.set(at->a, receiver);
        return enter(at->operand<const Routine>(), at, registers, context);
    }
};

/// Calls slot c of the v-table of the receiver, which it first fetches from register b.
struct CallVirtual {
    VELT_STEP
    {
        const auto receiver = registers.get<Reference>(at->b);
        VObject* object = receiver.object();
        if (!object) [[unlikely]]
            return raiseNullReference(at, context, nullReceiver);
        const VMethodAbstract& method = *object->getClass()->vTable()[at->c() + receiver.interfaceOffset()];
        registers.set(at->a, Reference(object));
        if (!method.routine) [[unlikely]]
            return callAny(method, at, registers, context);
        return enter(*method.routine, at, registers, context);
    }
};

/// Calls method b. The operand is the CallSite.
u32 callReference(const Instruction* at, Registers registers, VExecutionContext& context);
/// The handler that calls this method, which is also the instruction's operand.
Handler nativeCallFor(const VMethodLibrary& method);

u32 returnVoid(const Instruction* at, Registers registers, VExecutionContext& context);
/// Returns register b, or the constant.
u32 returnValue(const Instruction* at, Registers registers, VExecutionContext& context);
u32 returnConstant(const Instruction* at, Registers registers, VExecutionContext& context);
/// The end of a method that owes a result.
u32 missingReturn(const Instruction* at, Registers registers, VExecutionContext& context);

inline constexpr Handler callStaticMethod = single<CallStaticMethod>;
inline constexpr Handler callMethod = single<CallMethod>;
inline constexpr Handler callVirtual = single<CallVirtual>;

} // namespace handlers
} // namespace velt
