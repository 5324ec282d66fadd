// The handlers that call a native of `Velt.Lang` in place: they read its arguments from the caller's registers, run the
// lambda inline and store its result, without the argument block, the virtual call and the thunk of the general way.
// A short string's `==`, `+` and constructor cost little more than their work that way. What a program sees is the
// same: the same checks of the receiver and the arguments, and the same failures.
#pragma once

#include "velt/Native.h"
#include "vm/interpreter/Calls.h"

namespace velt {

namespace inPlace {

/// For a failure that the native has thrown; called in its catch block. It reports as the general way does.
[[gnu::cold, gnu::noinline]] u32 fail(const Instruction* at, VExecutionContext& context);
/// Registers the object that a native has given, which it made with `new`.
[[gnu::noinline]] u32 registerResult(VObject& object, const Instruction* at, VExecutionContext& context);

template <class Result>
constexpr bool isReference = std::is_pointer_v<Result> || std::is_same_v<Result, Reference>;

/// Writes the whole register, so that a later copy of it need not wait for a narrower store.
template <class Result>
[[gnu::always_inline]] inline void storeResult(Registers registers, Register place, Result value)
{
    if constexpr (std::is_arithmetic_v<Result>) {
        registers.set(place, value);
    } else {
        NativeValue<Result>::write(registers.base + place, value);
        if constexpr (NativeValue<Result>::size < registerSize)
            registers.set(place, loadZeroExtended(registers.base + place, NativeValue<Result>::size));
    }
}

/// Each argument lies at the start of its own register, zero-extended.
template <class Parameter, std::size_t index>
[[gnu::always_inline]] inline decltype(auto) argument(Registers registers, Register first)
{
    return NativeValue<Parameter>::read(registers.base + first + index * registerSize);
}

/// `invoke` runs the native on the registers and stores its result in register a.
template <class Result, class Invoke>
[[gnu::always_inline]] inline u32 call(Invoke invoke, const Instruction* at, Registers registers,
                                       VExecutionContext& context)
{
    context.currentFrame().position = at;
    try {
        if constexpr (std::is_void_v<Result>)
            invoke();
        else
            storeResult(registers, at->a, invoke());
    } catch (...) {
        return fail(at, context);
    }
    if constexpr (isReference<Result>) {
        VObject* object = registers.get<Reference>(at->a).object();
        if (object && !object->hasFlag(OBJECT_REGISTERED)) [[unlikely]]
            return registerResult(*object, at, context);
    }
    return pollAndDispatch(at + 1, registers, context);
}

template <class Function, class... All>
struct Instance;

template <class Function, class Self, class... Parameters>
struct Instance<Function, Self, Parameters...> {
    template <std::size_t... Index>
    [[gnu::always_inline]] static auto invoke(Registers registers, Register receiver, std::index_sequence<Index...>)
    {
        return [registers, receiver] {
            // As in the general way, the arguments are read before the receiver.
            return [&](auto&&... values) {
                return Function{}(NativeValue<Self>::of(registers.get<Reference>(receiver).object()),
                                  std::forward<decltype(values)>(values)...);
            }(argument<Parameters, Index + 1>(registers, receiver)...);
        };
    }
};

template <class Function, class... Parameters>
struct Static {
    template <std::size_t... Index>
    [[gnu::always_inline]] static auto invoke(Registers registers, Register first, std::index_sequence<Index...>)
    {
        // A native without parameters uses neither.
        return [=] { return Function{}(argument<Parameters, Index>(registers, first)...); };
    }
};

template <class Function, class... Parameters>
struct Count {
    static constexpr std::size_t value = sizeof...(Parameters);
};

} // namespace inPlace

namespace handlers {

/// Calls the native `Function`, whose form is `inPlace::Instance` or `inPlace::Static`, with the registers from a on.
template <class Function, template <class, class...> class Form, std::size_t parameterCount>
u32 callInPlace(const Instruction* at, Registers registers, VExecutionContext& context)
{
    using Applied = typename NativeSignature<Function>::template Apply<Form>;
    using Result = typename NativeSignature<Function>::Result;
    const auto invoke = Applied::invoke(registers, at->a, std::make_index_sequence<parameterCount>{});
    return inPlace::call<Result>(invoke, at, registers, context);
}

} // namespace handlers

/// The in-place handler of a lambda without captures whose first parameter is the receiver.
template <class Function>
constexpr Handler inPlaceInstanceHandler()
{
    constexpr std::size_t all = NativeSignature<Function>::template Apply<inPlace::Count>::value;
    return handlers::callInPlace<Function, inPlace::Instance, all - 1>;
}

/// The in-place handler of a lambda without captures.
template <class Function>
constexpr Handler inPlaceStaticHandler()
{
    constexpr std::size_t all = NativeSignature<Function>::template Apply<inPlace::Count>::value;
    return handlers::callInPlace<Function, inPlace::Static, all>;
}

} // namespace velt
