// A sequence of decisions that is read from bytes, so that a small change of the bytes changes few of them.
#pragma once

#include "velt/Basics.h"

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>

namespace velt::fuzz {

inline std::string randomBytes(u32 seed, std::size_t count)
{
    std::mt19937 engine(seed);
    std::string bytes(count, '\0');
    std::ranges::generate(bytes, [&] { return static_cast<char>(engine()); });
    return bytes;
}

/// When the bytes have run out, every decision is for the first alternative.
class Choices {
public:
    explicit Choices(std::string bytes) : bytes_(std::move(bytes)) {}

    bool isExhausted() const { return next_ == bytes_.size(); }

    u64 bytes(std::size_t count)
    {
        u64 value = 0;
        while (count-- > 0)
            value = value << 8 | (isExhausted() ? 0 : static_cast<u8>(bytes_[next_++]));
        return value;
    }

    std::size_t below(std::size_t limit) { return bytes(limit <= 0x100 ? 1 : 3) % limit; }
    bool oneIn(std::size_t count) { return below(count) == count - 1; }

    /// The list must not be empty.
    template <class List>
    auto& among(List& list)
    {
        return std::begin(list)[static_cast<std::ptrdiff_t>(below(std::size(list)))];
    }

    template <class T>
    T oneOf(std::initializer_list<T> list)
    {
        return among(list);
    }

    /// Mostly a small number, or one beside a power of two.
    u64 number()
    {
        switch (below(4)) {
        case 0:
        case 1:
            return below(10);
        case 2: {
            const u64 power = u64{1} << oneOf({5, 6, 7, 8, 15, 16, 24, 31, 32, 53, 63});
            return power + below(3) - 1;
        }
        default:
            return oneIn(2) ? bytes(8) : ~u64{below(3)};
        }
    }

private:
    std::string bytes_;
    std::size_t next_ = 0;
};

} // namespace velt::fuzz
