// How one instruction leads to the next.
//
// Every instruction has a handler of its own, and in the release build a handler ends by jumping straight to the next
// one, with the position, the frame and the context in the processor's registers. That relies on the optimiser to turn
// a call in tail position into a jump, which a test checks for everything in namespace `handlers`. Other builds return
// to the loop around `VExecutionContext::step` after each instruction, as every slow path does in all builds.
#pragma once

#include "model/CoreClasses.h"
#include "vm/VExecutionContext.h"

namespace velt {

/// Goes on by way of the loop around `step`.
inline u32 resumeAt(const Instruction* position, VExecutionContext& context)
{
    if (context.isInterrupted())
        return context.pollAt(position);
    context.currentFrame().position = position;
    return STEP_OK;
}

[[gnu::always_inline]] inline u32 dispatch(const Instruction* at, [[maybe_unused]] Registers registers,
                                           VExecutionContext& context)
{
#ifdef VELT_THREADED_DISPATCH
    return at->handler(at, registers, context);
#else
    context.currentFrame().position = at;
    return STEP_OK;
#endif
}

/// For every way on that could be part of an endless loop, or that follows an allocation.
[[gnu::always_inline]] inline u32 pollAndDispatch(const Instruction* at, Registers registers,
                                                  VExecutionContext& context)
{
    if (context.isInterrupted()) [[unlikely]]
        return context.pollAt(at);
    return dispatch(at, registers, context);
}

/// The end of most handlers: stores the result and goes on.
template <Handler next = dispatch, class T>
[[gnu::always_inline]] inline u32 produce(T result, const Instruction* at, Registers registers,
                                          VExecutionContext& context)
{
    registers.set(at->a, result);
    return next(at + 1, registers, context);
}

// A frequent instruction is written as a step: a class whose `run<next>` carries the instruction out and leaves the one
// after it to `next`. That lets Fusion.cpp join two steps into one handler.
#define VELT_STEP                                                                                                      \
    template <Handler next>                                                                                            \
    [[gnu::always_inline]] static u32 run([[maybe_unused]] const Instruction* at,                                      \
                                          [[maybe_unused]] Registers registers, VExecutionContext& context)

namespace handlers {

/// The handler of a step by itself.
template <class Step>
u32 single(const Instruction* at, Registers registers, VExecutionContext& context)
{
    return Step::template run<dispatch>(at, registers, context);
}

} // namespace handlers

inline u32 raiseNullReference(const Instruction* at, VExecutionContext& context, const char16_t* message)
{
    return context.raiseException(at, coreClasses::ExceptionNullReference, message);
}

/// Picks the instance of a template that moves values of this many bytes. `pick` takes a value of the unsigned type.
template <class Pick>
constexpr auto forWidth(u32 width, Pick pick)
{
    switch (width) {
    case 1:
        return pick(u8{});
    case 2:
        return pick(u16{});
    case 4:
        return pick(u32{});
    default:
        return pick(u64{});
    }
}

inline u64 loadZeroExtended(const void* source, u32 width)
{
    return forWidth(width, [source]<class T>(T) { return u64{load<T>(source)}; });
}

} // namespace velt
