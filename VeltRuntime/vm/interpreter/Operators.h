// What the operators and casts of the primitives compute. None of it is undefined for any operand.
#pragma once

#include "velt/Reference.h"

#include <concepts>
#include <functional>
#include <limits>

namespace velt::operators {

/// The type in which a T is computed, so that integers wrap.
template <class T>
using Wrapping = std::conditional_t<std::is_floating_point_v<T>, T, std::conditional_t<sizeof(T) == 8, u64, u32>>;

template <class Operation>
struct Wrapped {
    template <class T>
    T operator()(T left, T right) const
    {
        return static_cast<T>(Operation{}(static_cast<Wrapping<T>>(left), static_cast<Wrapping<T>>(right)));
    }
};

using Add = Wrapped<std::plus<>>;
using Subtract = Wrapped<std::minus<>>;
using Multiply = Wrapped<std::multiplies<>>;
using BitAnd = Wrapped<std::bit_and<>>;
using BitOr = Wrapped<std::bit_or<>>;
using BitXor = Wrapped<std::bit_xor<>>;

/// The processor traps on the smallest integer divided by -1, while Velt wraps.
template <class T>
bool isMinusOne(T value)
{
    return std::signed_integral<T> && value == static_cast<T>(-1);
}

/// Never sees a zero divisor, and neither does Remainder.
struct Divide {
    template <class T>
    T operator()(T left, T right) const
    {
        return isMinusOne(right) ? Subtract{}(T{}, left) : static_cast<T>(left / right);
    }
};

struct Remainder {
    template <class T>
    T operator()(T left, T right) const
    {
        return isMinusOne(right) ? T{} : static_cast<T>(left % right);
    }
};

template <class Operation>
constexpr bool needsNonzeroDivisor = std::same_as<Operation, Divide> || std::same_as<Operation, Remainder>;

/// Both directions fill with zeros. Up to 32 bits the count is taken modulo 32.
template <bool isLeft>
struct Shift {
    template <std::unsigned_integral T>
    T operator()(T value, T distance) const
    {
        const u32 count = sizeof(T) == 8 ? static_cast<u32>(distance) : distance % 32;
        if (count >= 64)
            return 0;
        return static_cast<T>(isLeft ? Wrapping<T>{value} << count : Wrapping<T>{value} >> count);
    }
};

using ShiftLeft = Shift<true>;
using ShiftRight = Shift<false>;

using Equal = std::equal_to<>;
using NotEqual = std::not_equal_to<>;
using Less = std::less<>;
using LessOrEqual = std::less_equal<>;
using Greater = std::greater<>;
using GreaterOrEqual = std::greater_equal<>;
using LogicalAnd = std::logical_and<>;
using LogicalOr = std::logical_or<>;

/// A null reference can carry an interface offset.
template <bool expected>
struct NullTest {
    bool operator()(Reference tested, Reference) const { return tested.isNull() == expected; }
};

template <class Operation>
struct ByOne {
    template <class T>
    T operator()(T value) const
    {
        return Operation{}(value, T{1});
    }
};

using Increment = ByOne<Add>;
using Decrement = ByOne<Subtract>;

struct Negate {
    template <class T>
    T operator()(T value) const
    {
        if constexpr (std::floating_point<T>)
            return -value;
        else
            return Subtract{}(T{}, value);
    }
};

struct Complement {
    template <std::unsigned_integral T>
    T operator()(T value) const
    {
        return static_cast<T>(~value);
    }
};

/// A truth value is true when its low byte is not 0.
struct LogicalNot {
    bool operator()(u8 value) const { return value == 0; }
};

/// Truncates. What doesn't fit, NaN included, gives the smallest signed or the largest unsigned value.
template <std::integral To>
To truncated(double value)
{
    using Limits = std::numeric_limits<To>;
    if constexpr (sizeof(To) < sizeof(i32)) {
        return static_cast<To>(truncated<i32>(value));
    } else {
        constexpr double end = 2.0 * static_cast<double>(To{1} << (Limits::digits - 1));
        if constexpr (std::is_signed_v<To>)
            return value >= -end && value < end ? static_cast<To>(value) : Limits::min();
        else
            return value > -1.0 && value < end ? static_cast<To>(value) : Limits::max();
    }
}

template <class Operation, class... Others>
constexpr bool isOneOf = (std::same_as<Operation, Others> || ...);

template <class Operation>
constexpr bool isCommutative = isOneOf<Operation, Add, Multiply, BitAnd, BitOr, BitXor>;

template <class Operation>
constexpr bool ignoresSign =
    isCommutative<Operation> || isOneOf<Operation, Subtract, Increment, Decrement, Equal, NotEqual>;

/// The unsigned counterpart of T, where the operation makes no difference between the two.
template <class Operation, class T>
using OperandOf = typename std::conditional_t<ignoresSign<Operation> && std::signed_integral<T>, std::make_unsigned<T>,
                                              std::type_identity<T>>::type;

template <class Test>
struct Not {
    template <class T>
    bool operator()(T left, T right) const
    {
        return !Test{}(left, right);
    }
};

// clang-format off
template <class Test> constexpr Not<Test> oppositeOf;
template <> inline constexpr NotEqual oppositeOf<Equal>;
template <> inline constexpr Equal oppositeOf<NotEqual>;
template <> inline constexpr GreaterOrEqual oppositeOf<Less>;
template <> inline constexpr Greater oppositeOf<LessOrEqual>;
template <> inline constexpr LessOrEqual oppositeOf<Greater>;
template <> inline constexpr Less oppositeOf<GreaterOrEqual>;
template <bool expected> inline constexpr NullTest<!expected> oppositeOf<NullTest<expected>>;
// clang-format on

/// The test that holds when this one doesn't. With a NaN both `<` and `>=` fail.
template <class Test, class T>
using Opposite = std::conditional_t<std::floating_point<T>, Not<Test>, std::remove_const_t<decltype(oppositeOf<Test>)>>;

template <class To>
struct Convert {
    template <class From>
    To operator()(From value) const
    {
        if constexpr (std::floating_point<From> && std::integral<To>)
            return truncated<To>(value);
        else if constexpr (std::integral<From> && std::floating_point<To>)
            return static_cast<To>(static_cast<double>(value)); // A long is rounded twice on its way to a float.
        else
            return static_cast<To>(value);
    }
};

} // namespace velt::operators
