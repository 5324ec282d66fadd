// A range of addresses that costs memory only where it is touched.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velt::platform {

class VirtualMemory {
public:
    /// Reserves `size` bytes of zeros, or throws std::bad_alloc.
    explicit VirtualMemory(std::size_t size);
    ~VirtualMemory();
    VirtualMemory(const VirtualMemory&) = delete;
    VirtualMemory& operator=(const VirtualMemory&) = delete;

    std::uint8_t* begin() const { return begin_; }
    std::uint8_t* end() const { return begin_ + size_; }

private:
    std::uint8_t* begin_;
    std::size_t size_;
};

} // namespace velt::platform
