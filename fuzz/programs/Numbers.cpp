/*
 * Works out what arithmetic, comparisons and casts of a generated program must give, on values
 * held in 64 bits or in a double. `computed` and `converted` work in a wider form and then cut the
 * result to its type with `wrapped` or `rounded`, so an integer stays extended to 64 bits as its
 * sign demands. `compared` relies on that form when it widens both sides to 128 bits. A division
 * by zero leaves as a `Thrown`, which the program's own handlers can catch.
 */
#include "programs/Numbers.h"

#include <cmath>

namespace velt::fuzz {
namespace {

using Kind = Type::Kind;
__extension__ using Wide = __int128;

// `bits` must be from 1 to 64, since a shift by 64 has no defined result in C++.
u64 lowBits(u64 value, unsigned bits)
{
    return value << (64 - bits) >> (64 - bits);
}

Wide widened(Value value, const Type& type)
{
    return type.kind == Kind::Signed ? Wide{static_cast<i64>(value.integer)} : Wide{value.integer};
}

Value wrapped(u64 value, const Type& type)
{
    // Flipping the sign bit and subtracting it extends the sign: 200 in 8 signed bits becomes 72,
    // then -56. For the other kinds it is 0 and changes nothing.
    const u64 sign = type.kind == Kind::Signed ? u64{1} << (type.bits - 1) : 0;
    return {(lowBits(value, type.bits) ^ sign) - sign};
}

/// A double has so many more digits that rounding twice gives the same float as one operation on floats.
Value rounded(double value, const Type& type)
{
    return {.real = type.bits == 32 ? static_cast<float>(value) : value};
}

/// What does not fit gives the least signed or the greatest unsigned value. The narrow types go by way of `int`.
Value truncated(double value, const Type& type)
{
    // A narrow type is tested against the range of `int` and cut afterwards, so 300.0 becomes 44
    // in 8 unsigned bits. NaN fails both comparisons below and is treated as not fitting.
    const bool isSigned = type.kind == Kind::Signed || type.bits < 32;
    const int valueBits = static_cast<int>(std::max(type.bits, 32u)) - isSigned;
    const double end = std::ldexp(1, valueBits);
    const double whole = std::trunc(value);
    if (whole < end && whole >= (isSigned ? -end : 0))
        return wrapped(static_cast<u64>(static_cast<Wide>(whole)), type);
    return wrapped(isSigned ? u64{1} << valueBits : ~u64{0}, type);
}

double computedReal(char operation, double left, double right)
{
    if (operation == '/')
        return right != 0 ? left / right : throw Thrown{&divideByZero};
    return operation == '+' ? left + right : operation == '-' ? left - right : left * right;
}

u64 shifted(bool isLeft, u64 value, u64 distance, unsigned bits)
{
    // Up to 32 bits the distance counts modulo 32, so 33 shifts by 1. With 64 bits, a distance of
    // 64 or more gives 0. A shift to the right first drops the extended sign and so brings in
    // zeros.
    const u64 count = lowBits(distance, bits == 64 ? 32 : 5);
    return count >= 64 ? 0 : isLeft ? value << count : lowBits(value, bits) >> count;
}

u64 computedInteger(char operation, Value left, Value right, const Type& type)
{
    if ((operation == '/' || operation == '%') && right.integer == 0)
        throw Thrown{&divideByZero};
    // clang-format off
    switch (operation) {
    case '+': return left.integer + right.integer;
    case '-': return left.integer - right.integer;
    case '*': return left.integer * right.integer;
    case '&': return left.integer & right.integer;
    case '|': return left.integer | right.integer;
    case '^': return left.integer ^ right.integer;
    // In 128 bits the least `i64` divided by -1 does not overflow; `wrapped` then turns the
    // quotient back into the least value.
    case '/': return static_cast<u64>(widened(left, type) / widened(right, type));
    case '%': return static_cast<u64>(widened(left, type) % widened(right, type));
    default:  return shifted(operation == '<', left.integer, right.integer, type.bits);
    }
    // clang-format on
}

template <class T>
bool holds(std::string_view relation, T left, T right)
{
    if (relation == "!=")
        return left != right;
    return (relation.starts_with('<') && left < right) || (relation.starts_with('>') && left > right) ||
           (relation.ends_with('=') && left == right);
}

} // namespace

bool widensTo(const Type& from, const Type& to)
{
    if (!from.isNumber() || !to.isArithmetic())
        return false;
    if (to.kind == Kind::Floating)
        return from.kind != Kind::Floating || from.bits < to.bits;
    // Equal widths do not widen, nor does a signed type to an unsigned one.
    return from.bits < to.bits && from.kind != Kind::Floating && (from.kind != Kind::Signed || to.kind == Kind::Signed);
}

Value converted(Value value, const Type& from, const Type& to)
{
    if (!to.isNumber())
        return value;
    if (to.kind == Kind::Floating)
        return rounded(from.kind == Kind::Floating ? value.real : static_cast<double>(widened(value, from)), to);
    return from.kind == Kind::Floating ? truncated(value.real, to) : wrapped(value.integer, to);
}

Value numberOf(i64 integer, const Type& type)
{
    return type.kind == Kind::Floating ? rounded(static_cast<double>(integer), type)
                                       : wrapped(static_cast<u64>(integer), type);
}

Value computed(std::string_view operation, Value left, Value right, const Type& type)
{
    // The first character is enough to tell the operations apart, as a shift to the left is the
    // only one that starts with `<`.
    return type.kind == Kind::Floating ? rounded(computedReal(operation[0], left.real, right.real), type)
                                       : wrapped(computedInteger(operation[0], left, right, type), type);
}

bool compared(std::string_view relation, Value left, Value right, const Type& type)
{
    return type.kind == Kind::Floating ? holds(relation, left.real, right.real)
                                       : holds(relation, widened(left, type), widened(right, type));
}

} // namespace velt::fuzz
