// The text of a number, made without allocating and whatever the locale.
#pragma once

#include "velt/Basics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace velt {

class NumberText {
public:
    /// Takes what std::to_chars takes after its buffer.
    template <class... Arguments>
    explicit NumberText(Arguments... arguments)
    {
        std::array<char, capacity> digits;
        char* end = std::to_chars(digits.data(), digits.data() + capacity, arguments...).ptr;
        length_ = static_cast<std::size_t>(std::copy(digits.data(), end, units_.data()) - units_.data());
    }

    operator std::u16string_view() const { return {units_.data(), length_}; }

private:
    /// The longest text is that of the lowest `float` in fixed notation: a sign, 39 digits, a point and 6 decimals.
    static constexpr std::size_t capacity = 47;

    std::array<char16_t, capacity> units_;
    std::size_t length_;
};

} // namespace velt
