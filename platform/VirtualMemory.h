// A range of addresses that costs memory only where it is touched.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velt::platform {

constexpr std::size_t hugePageSize = std::size_t{2} << 20;

class VirtualMemory {
public:
    /// Reserves `size` bytes of zeros, or throws std::bad_alloc.
    explicit VirtualMemory(std::size_t size);
    ~VirtualMemory();
    VirtualMemory(const VirtualMemory&) = delete;
    VirtualMemory& operator=(const VirtualMemory&) = delete;

    std::uint8_t* begin() const { return begin_; }
    std::uint8_t* end() const { return begin_ + size_; }

    /// For memory that will soon be used whole. Only aligned ranges of `hugePageSize` can gain.
    void preferHugePages() const;
    /// Gives the pages of a part back to the system. They read as zeros afterwards.
    static void release(void* pages, std::size_t size);

private:
    std::uint8_t* begin_;
    std::size_t size_;
};

} // namespace velt::platform
