// The fixed-width numbers of Velt's formats, and access to values that lie at any byte offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

/// Marks a function that a shared library offers to those who load it.
#define VELT_EXPORT extern "C" __attribute__((visibility("default")))

namespace velt {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i8 = std::int8_t;
using i16 = std::int16_t;
using i32 = std::int32_t;
using i64 = std::int64_t;

template <class T>
[[gnu::always_inline]] inline T load(const void* source)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (std::is_same_v<T, bool>) {
        // Any byte but 0 is true in Velt, while a C++ bool must be 0 or 1.
        return load<u8>(source) != 0;
    } else {
        T value;
        std::memcpy(&value, source, sizeof value);
        return value;
    }
}

template <class T>
[[gnu::always_inline]] inline void store(void* destination, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(destination, &value, sizeof value);
}

} // namespace velt
