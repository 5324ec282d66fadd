// The wrappers of the numeric primitives and of `char`.
#pragma once

#include "corelib/NumberText.h"
#include "corelib/VWrapper.h"

namespace velt {

template <class T, u32 classId>
class VNumber final : public VWrapper<VNumber<T, classId>, T, classId> {
public:
    using VWrapper<VNumber, T, classId>::VWrapper;

    // These lie in "corelib/NumberMembers.h". They take long to compile, so a few files share the work.
    static void loadImplementation();
    static void initStaticAttributes();
    static T parse(std::u16string_view text);

    /// A `char` shows its code, a `float` has the fixed notation, and a `double` the scientific one.
    static NumberText textOf(T value)
    {
        if constexpr (std::is_integral_v<T>)
            return NumberText(+value);
        else
            return NumberText(value, isFloat ? std::chars_format::fixed : std::chars_format::scientific, decimals);
    }

private:
    static constexpr bool isFloat = std::is_same_v<T, float>;
    static constexpr bool isChar = std::is_same_v<T, char16_t>;
    static constexpr int decimals = 6;

    static void addUnaryOperators(Members& members);
    static void addComparisons(Members& members);
    static void addArithmetic(Members& members);
    static void addIntegerOperators(Members& members);
    static void addStaticText(Members& members);
    template <T (*operation)(T, T)>
    static void addOperation(Members& members, Members::Name token);

    static inline VAttribute* maxValueAttribute = nullptr;
    static inline VAttribute* minValueAttribute = nullptr;
};

using VByte = VNumber<u8, coreClasses::Byte>;
using VChar = VNumber<char16_t, coreClasses::Char>;
using VDouble = VNumber<double, coreClasses::Double>;
using VFloat = VNumber<float, coreClasses::Float>;
using VInteger = VNumber<i32, coreClasses::Integer>;
using VLong = VNumber<i64, coreClasses::Long>;
using VSByte = VNumber<i8, coreClasses::SByte>;
using VShort = VNumber<i16, coreClasses::Short>;
using VUInteger = VNumber<u32, coreClasses::UInteger>;
using VULong = VNumber<u64, coreClasses::ULong>;
using VUShort = VNumber<u16, coreClasses::UShort>;

} // namespace velt
