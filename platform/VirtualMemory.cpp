#include "platform/VirtualMemory.h"

#include <sys/mman.h>

#include <new>

namespace velt::platform {

VirtualMemory::VirtualMemory(std::size_t size) : size_(size)
{
    void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (address == MAP_FAILED)
        throw std::bad_alloc();
    begin_ = static_cast<std::uint8_t*>(address);
}

VirtualMemory::~VirtualMemory()
{
    munmap(begin_, size_);
}

void VirtualMemory::preferHugePages() const
{
    madvise(begin_, size_, MADV_HUGEPAGE);
}

void VirtualMemory::release(void* pages, std::size_t size)
{
    madvise(pages, size, MADV_DONTNEED);
}

} // namespace velt::platform
