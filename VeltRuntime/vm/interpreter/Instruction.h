// The form in which the interpreter runs a method.
//
// The verifier knows how deep the operand stack is at every point of the bytecode, so each place on that stack can be
// a fixed register of the frame, like a local. An instruction names its registers, which makes most loads, stores and
// constants of the bytecode disappear into the instruction that uses them.
#pragma once

#include "velt/Reference.h"

#include <bit>

namespace velt {

class VExecutionContext;
struct Instruction;

/// The place of a register: its distance in bytes from the start of the frame.
using Register = u32;
constexpr u32 registerSize = 8;

/// A value as a register holds it: zero-extended from its width.
template <class T>
[[gnu::always_inline]] inline u64 bitsOf(T value)
{
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<u32>(value);
    else if constexpr (std::is_same_v<T, bool>)
        return value;
    else if constexpr (std::is_integral_v<T>)
        return static_cast<std::make_unsigned_t<T>>(value);
    else
        return std::bit_cast<u64>(value);
}

/// The registers of one frame: the receiver if there is one, the parameters, the locals, and the operands.
struct Registers {
    u8* base;

    template <class T>
    T get(Register place) const
    {
        return load<T>(base + place);
    }

    /// Always writes the whole register, so that a later copy of it need not wait for a narrower store.
    template <class T>
    void set(Register place, T value) const
    {
        store(base + place, bitsOf(value));
    }

    /// For a register whose type is a class.
    VObject* object(Register place) const { return get<Reference>(place).classObject(); }
};

/// Carries an instruction out, and gives a step result.
using Handler = u32 (*)(const Instruction* at, Registers registers, VExecutionContext& context);

struct Instruction {
    Handler handler;
    /// As a rule the register that gets the result. In a jump it is the distance to the target, in bytes.
    u32 a = 0;
    u32 b = 0;
    /// One constant or pointer, or the two halves `c` and `d`.
    u64 wide = 0;

    u32 c() const { return load<u32>(&wide); }
    u32 d() const { return load<u32>(reinterpret_cast<const u8*>(&wide) + sizeof(u32)); }

    template <class T>
    T constant() const
    {
        return load<T>(&wide);
    }

    template <class T>
    T& operand() const
    {
        return *constant<T*>();
    }

    const Instruction* advancedBy(u32 signedBytes) const
    {
        return reinterpret_cast<const Instruction*>(reinterpret_cast<const u8*>(this) + static_cast<i32>(signedBytes));
    }
};

constexpr u64 halves(u32 c, u32 d)
{
    return c | u64{d} << 32;
}

} // namespace velt
