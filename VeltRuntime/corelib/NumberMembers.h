// The members of the numeric wrappers, for the files that instantiate them.
#pragma once

#include "corelib/VNumber.h"
#include "corelib/WrapperArithmetic.h"
#include "model/NumberParsing.h"

#include <limits>

namespace velt {

// Registers the members of one wrapper class through a single Members object. It must run before
// initStaticAttributes, which follows the two attribute pointers set here.
template <class T, u32 classId>
void VNumber<T, classId>::loadImplementation()
{
    Members members(classId);
    members.instanceConstant<T>(u"value");
    maxValueAttribute = members.staticConstant<T>(u"MAX_VALUE");
    minValueAttribute = members.staticConstant<T>(u"MIN_VALUE");
    // The `VNumber::` prefix is needed for a member of the base class, because that base depends
    // on the template arguments and a plain name would not be looked up in it.
    VNumber::addConstructors(members);
    VNumber::addToString(members);
    addUnaryOperators(members);
    addComparisons(members);
    addArithmetic(members);
    addIntegerOperators(members);
    addStaticText(members);
}

template <class T, u32 classId>
void VNumber<T, classId>::initStaticAttributes()
{
    // As in C++, the minimum of a floating type is its smallest positive normal value.
    store(maxValueAttribute->staticAddress(), std::numeric_limits<T>::max());
    // For an integer this is the lowest value: -128 for `i8`, and 0 for the unsigned types and
    // `char16_t`.
    store(minValueAttribute->staticAddress(), std::numeric_limits<T>::min());
}

// Of the parse result only the value is used. A Byte given the text 300 reads it as a `u32` and
// keeps 300 - 256 = 44.
template <class T, u32 classId>
T VNumber<T, classId>::parse(std::u16string_view text)
{
    // A narrow integer is read in 32 bits, of which it keeps the low ones.
    using Narrow = std::conditional_t<std::is_signed_v<T>, i32, u32>;
    if constexpr (std::is_floating_point_v<T>)
        return parseFloating<T>(text).value;
    else
        return static_cast<T>(parseInteger<std::conditional_t<(sizeof(T) < sizeof(i32)), Narrow, T>>(text, 10).value);
}

template <class T, u32 classId>
void VNumber<T, classId>::addUnaryOperators(Members& members)
{
    using namespace wrapperArithmetic;
    using Widened = std::conditional_t<(sizeof(T) < sizeof(i32)), VInteger, VNumber>;
    // Plus widens what is narrower than 32 bits, so a Short gives an Integer, while the operators
    // below keep the class of their operand.
    members.unaryOperator(u"+", [](const VNumber& self) { return Widened::make(self.value()); });
    // `std::is_signed_v` is true of `float` and `double` as well, so they get the minus; the
    // unsigned types and `char16_t` don't.
    if constexpr (std::is_signed_v<T>)
        members.unaryOperator(u"-", [](const VNumber& self) { return VNumber::make(negated(self.value())); });
    members.unaryOperator(u"++",
                          [](const VNumber& self) { return VNumber::make(wrapped<std::plus<>, T>(self.value(), 1)); });
    members.unaryOperator(u"--",
                          [](const VNumber& self) { return VNumber::make(wrapped<std::minus<>, T>(self.value(), 1)); });
    // The operand of `~` is promoted to `int`, hence the cast back to T: for a `u8` of 5, ~5 is
    // -6, which becomes 250.
    if constexpr (std::is_integral_v<T> && !isChar)
        members.unaryOperator(u"~", [](const VNumber& self) { return VNumber::make(static_cast<T>(~self.value())); });
}

template <class T, u32 classId>
void VNumber<T, classId>::addComparisons(Members& members)
{
    VNumber::addEquality(members);
    VNumber::addBinaryOperator(members, u">", std::greater<T>());
    VNumber::addBinaryOperator(members, u">=", std::greater_equal<T>());
    VNumber::addBinaryOperator(members, u"<", std::less<T>());
    VNumber::addBinaryOperator(members, u"<=", std::less_equal<T>());
}

template <class T, u32 classId>
void VNumber<T, classId>::addArithmetic(Members& members)
{
    using namespace wrapperArithmetic;
    // A Char has no arithmetic. Its one `+` takes a String on the right and joins the character
    // itself, not its code.
    if constexpr (isChar) {
        members.binaryOperator(
            u"+", [](const VNumber& left, const VString& right) { return VString::join(left.value(), right); });
    } else {
        addOperation<wrapped<std::plus<>, T>>(members, u"+");
        addOperation<wrapped<std::minus<>, T>>(members, u"-");
        addOperation<wrapped<std::multiplies<>, T>>(members, u"*");
        addOperation<quotient<T>>(members, u"/");
    }
}

template <class T, u32 classId>
void VNumber<T, classId>::addIntegerOperators([[maybe_unused]] Members& members)
{
    using namespace wrapperArithmetic;
    // `std::is_integral_v` is true of `char16_t`, so Char has to be ruled out separately.
    if constexpr (std::is_integral_v<T> && !isChar) {
        addOperation<wrapperArithmetic::remainder<T>>(members, u"%");
        addOperation<wrapped<std::bit_or<>, T>>(members, u"|");
        addOperation<wrapped<std::bit_and<>, T>>(members, u"&");
        addOperation<wrapped<std::bit_xor<>, T>>(members, u"^");
        addOperation<shiftedLeft<T>>(members, u"<<");
        addOperation<shiftedRight<T>>(members, u">>");
    }
}

// A `float` of 1.5 gives 1.500000e+00 here, where the wrapper's own textOf gives 1.500000.
template <class T, u32 classId>
void VNumber<T, classId>::addStaticText(Members& members)
{
    // A plain `float` is shown as a `double` is, unlike a wrapped one.
    if constexpr (isFloat)
        members.staticMethod(u"toString", {u"value"}, [](T value) { return VString::make(VDouble::textOf(value)); });
    else
        VNumber::addStaticToString(members);
}

// The operation is a template argument, so the lambda captures nothing. Its result is wrapped in
// the same class: two Bytes give a Byte.
template <class T, u32 classId>
template <T (*operation)(T, T)>
void VNumber<T, classId>::addOperation(Members& members, Members::Name token)
{
    VNumber::addBinaryOperator(members, token, [](T left, T right) { return VNumber::make(operation(left, right)); });
}

} // namespace velt
