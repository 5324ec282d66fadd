/*
 * Chooses the handlers of casts and truncations. The conversions between each pair of primitive
 * types are worked out at compile time, so a cast is only a range check and a lookup.
 */
#include "vm/interpreter/Arithmetic.h"

#include <tuple>

namespace velt {
namespace {

/// In the order of their cast indexes.
using CastTypes = std::tuple<u8, i8, u16, i16, u32, i32, u64, i64, float, double>;
constexpr std::size_t castTypeCount = std::tuple_size_v<CastTypes>;

template <class From, class To>
constexpr UnaryOperation conversion()
{
    // A register holds its value zero-extended, so many conversions change no bit of it.
    constexpr bool areIntegers = std::integral<From> && std::integral<To>;
    // A u8 can stand unchanged for any wider integer, but an i8 of -1 lies in its register as 0xFF
    // and must become 0xFFFFFFFF as an i32.
    constexpr bool keepsBits =
        sizeof(From) == sizeof(To) || (std::unsigned_integral<From> && sizeof(From) < sizeof(To));
    if constexpr (std::same_as<From, To> || (areIntegers && keepsBits))
        return {sizeof(From), sizeof(To), nullptr, nullptr};
    else
        return unaryOperation<operators::Convert<To>, From>;
}

constexpr auto conversions = []<std::size_t... pair>(std::index_sequence<pair...>)
{
    return std::array{conversion<std::tuple_element_t<pair / castTypeCount, CastTypes>,
                                 std::tuple_element_t<pair % castTypeCount, CastTypes>>()...};
}
(std::make_index_sequence<castTypeCount * castTypeCount>{});

} // namespace

std::optional<UnaryOperation> castPrimitiveOperand(u8 castCode)
{
    const std::size_t source = castCode >> 4;
    const std::size_t target = castCode & 0x0F;
    // Both halves of the code can reach 15, past the table. Code 0x26 gives source 2 and target 6,
    // so entry 26, u16 to u64.
    if (source >= castTypeCount || target >= castTypeCount)
        return std::nullopt;
    return conversions[source * castTypeCount + target];
}

UnaryOperation truncation(u32 width)
{
    return forWidth(width, []<class T>(T) { return conversion<u64, T>(); });
}

} // namespace velt
