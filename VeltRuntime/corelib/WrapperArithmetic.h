// What the operators of the numeric wrappers compute. Integers wrap round. The rules are not quite those of the
// primitives' instructions: `>>` keeps the sign, and a floating division by zero gives an infinity or a NaN.
#pragma once

#include "velt/Native.h"

#include <functional>

namespace velt::wrapperArithmetic {

/// An operation that can overflow. Integers go through u64, where that is defined, and keep their low bits.
template <class Operation, class T>
T wrapped(T left, T right)
{
    using Wide = std::conditional_t<std::is_integral_v<T>, u64, T>;
    return static_cast<T>(Operation{}(static_cast<Wide>(left), static_cast<Wide>(right)));
}

template <class T>
T negated(T value)
{
    if constexpr (std::is_integral_v<T>)
        return wrapped<std::minus<>>(T{0}, value);
    else
        return -value;
}

/// Refuses zero, and tells the one divisor that can overflow.
template <class T>
bool isMinusOne(T divisor)
{
    if (divisor == 0)
        throw NativeFailure{u"DIVIDE BY ZERO ERROR"};
    return std::is_signed_v<T> && divisor == static_cast<T>(-1);
}

template <class T>
T quotient(T left, T right)
{
    if constexpr (std::is_integral_v<T>)
        return isMinusOne(right) ? negated(left) : static_cast<T>(left / right);
    else
        return left / right;
}

template <class T>
T remainder(T left, T right)
{
    return isMinusOne(right) ? T{0} : static_cast<T>(left % right);
}

/// Five bits of the right operand count, or eight of a 64-bit one.
template <class T>
unsigned shiftCount(T right)
{
    return static_cast<unsigned>(right) & (sizeof(T) == sizeof(u64) ? 0xFF : 0x1F);
}

template <class T>
T shiftedLeft(T left, T right)
{
    const unsigned count = shiftCount(right);
    return count < 64 ? static_cast<T>(static_cast<u64>(left) << count) : T{0};
}

template <class T>
T shiftedRight(T left, T right)
{
    const unsigned count = shiftCount(right);
    // Two steps leave nothing but the sign, where a single one of 64 or more would be undefined.
    using Wide = std::conditional_t<std::is_signed_v<T>, i64, u64>;
    return static_cast<T>(count < 64 ? Wide{left} >> count : Wide{left} >> 63 >> 1);
}

} // namespace velt::wrapperArithmetic
