// The memory of the objects that the runtime makes itself: blocks, each cut into cells of one size. A thread takes a
// whole block's free cells at a time, so allocating takes no lock.
#pragma once

#include "velt/VObject.h"

#include <sanitizer/asan_interface.h>

#include <array>
#include <cstdlib>

namespace velt {

constexpr std::size_t cellGranule = 16;
constexpr std::size_t maxCellSize = 512;
constexpr std::size_t sizeClassCount = maxCellSize / cellGranule + 1;

constexpr std::size_t sizeClassOf(std::size_t size)
{
    return (size + cellGranule - 1) / cellGranule;
}

/// A free cell begins with zero where an object has its v-table pointer.
struct FreeCell {
    void* noObject;
    FreeCell* next;
};

class CellAllocator {
public:
    /// A cell that is taken, and goes back unless an object comes to live in it.
    class Claim {
    public:
        Claim(CellAllocator& allocator, std::size_t size)
            : list_(allocator.free_[sizeClassOf(size)]), cell_(list_ ? list_ : allocator.refill(sizeClassOf(size)))
        {
            list_ = cell_->next;
            ASAN_UNPOISON_MEMORY_REGION(cell_, size);
        }
        ~Claim()
        {
            if (cell_)
                list_ = new (cell_) FreeCell{nullptr, list_};
        }

        u8* cell() const { return reinterpret_cast<u8*>(cell_); }
        void keep() { cell_ = nullptr; }

    private:
        FreeCell*& list_;
        FreeCell* cell_;
    };

    bool hasFreeCell(std::size_t sizeClass) const { return free_[sizeClass] != nullptr; }
    /// Gives the free cells up; the next sweep finds them again.
    void abandon() { free_ = {}; }

private:
    static FreeCell* refill(std::size_t sizeClass);

    std::array<FreeCell*, sizeClassCount> free_{};
};

/// The malloc'd part of an object that is too large for its cell. The collector counts it in pacing itself.
class ExternalBuffer {
public:
    ExternalBuffer() = default;
    /// Takes the block over.
    ExternalBuffer(void* block, std::size_t size);
    ExternalBuffer(ExternalBuffer&& other) noexcept { swap(other); }
    ExternalBuffer& operator=(ExternalBuffer other) noexcept
    {
        swap(other);
        return *this;
    }
    ~ExternalBuffer()
    {
        if (block_)
            release();
    }

    /// Both throw std::bad_alloc.
    static ExternalBuffer zeroed(std::size_t size);
    static ExternalBuffer uninitialized(std::size_t size);

    u8* data() const { return static_cast<u8*>(block_); }

private:
    void release();
    void swap(ExternalBuffer& other) noexcept
    {
        std::swap(block_, other.block_);
        std::swap(size_, other.size_);
    }

    void* block_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace velt
