/*
 * Folds two integer literals by computing their 64-bit pattern and then turning it back into a
 * sign and a magnitude.
 */
#include "backend/ConstantFolding.h"

#include <limits>

namespace velt {
namespace {

// Without a suffix, 9223372036854775807 is signed and 9223372036854775808 is not.
bool isSigned(const IntegerConstant& value)
{
    return !value.unsignedSuffix && (value.negative || value.magnitude <= u64{std::numeric_limits<i64>::max()});
}

// In two's complement. Dividing the magnitudes can't trap, as dividing the smallest value by -1 would.
std::optional<u64> compute(const IntegerConstant& left, std::u16string_view operatorText, const IntegerConstant& right)
{
    if (operatorText == u"+")
        return left.bits() + right.bits();
    if (operatorText == u"-")
        return left.bits() - right.bits();
    if (operatorText == u"*")
        return left.bits() * right.bits();
    // The quotient is rounded toward zero: -7 / 2 divides 7 by 2 and negates the 3, giving -3.
    if (operatorText == u"/" && right.magnitude != 0)
        return IntegerConstant{left.magnitude / right.magnitude, left.negative != right.negative}.bits();
    return std::nullopt;
}

} // namespace

std::optional<IntegerConstant> foldConstants(const IntegerConstant& left, std::u16string_view operatorText,
                                             const IntegerConstant& right)
{
    const bool areSigned = isSigned(left) && isSigned(right);
    const std::optional<u64> bits = compute(left, operatorText, right);
    if (!bits || (!areSigned && (left.negative || right.negative)))
        return std::nullopt;
    // For 3 - 5 the bits read as -2, so the result is stored as negative with magnitude 2. If
    // either operand is unsigned, the bits are the magnitude as they stand.
    const bool negative = areSigned && static_cast<i64>(*bits) < 0;
    return IntegerConstant{negative ? 0 - *bits : *bits, negative, left.unsignedSuffix, left.sizeSuffix};
}

} // namespace velt
