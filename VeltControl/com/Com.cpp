#include "com/Com.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace velt {

std::string Guid::text() const
{
    char digits[33];
    std::snprintf(digits, sizeof digits, "%016" PRIX64 "%016" PRIX64, high, low);
    std::string grouped = digits;
    for (const std::size_t position : {20, 16, 12, 8})
        grouped.insert(position, 1, '-');
    return '{' + grouped + '}';
}

std::optional<Guid> Guid::parse(const std::string& text)
{
    std::string digits = text;
    std::erase_if(digits, [](char c) { return c == '{' || c == '-' || c == '}'; });
    digits.resize(32);
    Guid parsed{};
    std::from_chars(digits.data(), digits.data() + 16, parsed.high, 16);
    std::from_chars(digits.data() + 16, digits.data() + 32, parsed.low, 16);
    return parsed.text() == text ? std::optional(parsed) : std::nullopt;
}

} // namespace velt
