/*
 * Cuts chunks of system memory into blocks of 32 KiB, and each block into cells of one size. A
 * thread takes all free cells of a block at once, and the block then counts as exhausted until the
 * next sweep begins. beginSweep makes the blocks in use unswept; take sweeps them as it needs
 * cells, and finishSweep does the rest. The mutex guards the lists but is released while a block
 * is swept, formatted or given back.
 */
#include "vm/heap/BlockHeap.h"

#include <utility>

namespace velt {
namespace {

constexpr std::size_t blockSize = std::size_t{32} << 10;
constexpr std::size_t firstChunkSize = std::size_t{1} << 20;
constexpr std::size_t chunkSize = 16 * platform::hugePageSize;

template <class T>
T takeLast(std::vector<T>& list)
{
    T last = std::move(list.back());
    list.pop_back();
    return last;
}

} // namespace

class BlockHeap::Block {
public:
    explicit Block(u8* cells) : cells_(cells) {}
    Block(const Block&) = delete;
    ~Block() { ASAN_UNPOISON_MEMORY_REGION(cells_, blockSize); }

    /// For a block without objects.
    void releaseMemory()
    {
        platform::VirtualMemory::release(cells_, blockSize);
        // The free list lay in the memory that is gone, so size 0 makes the next format rebuild
        // it.
        cellSize_ = 0;
    }

    /// Cuts a block without objects into cells of this size.
    void format(std::size_t cellSize)
    {
        // The list of the last sweep or format still fits, even in a block that holds objects.
        if (cellSize == cellSize_)
            return;
        cellSize_ = cellSize;
        ASAN_UNPOISON_MEMORY_REGION(cells_, blockSize);
        rebuildFreeList([](u8*) { return true; });
    }

    void sweep(bool freeUnmarked)
    {
        rebuildFreeList([freeUnmarked](u8* cell) {
            // A free cell starts with a null word, where an object has its virtual table pointer.
            if (load<void*>(cell) == nullptr)
                return true;
            auto* object = std::launder(reinterpret_cast<VObject*>(cell));
            if (survivesSweep(*object, freeUnmarked))
                return false;
            // Most garbage is short strings and small objects, whose destructors would only cost an indirect call.
            if (!object->hasFlag(OBJECT_OWNS_ONLY_ITS_CELL))
                object->~VObject();
            return true;
        });
    }

    Cells freeCells() const { return free_; }
    std::size_t usedBytes() const { return capacity() - free_.bytes; }

private:
    // Cells of 48 bytes would fill 32736 of the 32768 bytes: 682 cells, with 32 bytes unused.
    // Needs a size that format has set, or it divides by zero.
    std::size_t capacity() const { return blockSize - blockSize % cellSize_; }

    /// Links the cells in address order, which is the order that the processor's prefetcher follows.
    template <class Vacate>
    void rebuildFreeList(Vacate vacate)
    {
        const std::size_t size = cellSize_;
        Cells found{};
        // Each vacated cell goes to the front of the list, so the walk runs downwards to get
        // rising addresses.
        for (u8* cell = cells_ + capacity(); cell != cells_;) {
            cell -= size;
            if (!vacate(cell))
                continue;
            found = {new (cell) FreeCell{nullptr, found.first}, found.bytes + size};
            ASAN_POISON_MEMORY_REGION(cell + sizeof(FreeCell), size - sizeof(FreeCell));
        }
        free_ = found;
    }

    u8* cells_;
    std::size_t cellSize_ = 0;
    // Stays as the last sweep or format left it, also after take has handed the cells out.
    Cells free_{};
};

BlockHeap::BlockHeap() = default;
BlockHeap::~BlockHeap() = default;

BlockHeap::Cells BlockHeap::take(std::size_t sizeClass)
{
    std::unique_lock lock(mutex_);
    std::unique_ptr<Block> block = findBlock(sizeClass, lock);
    if (!block)
        block = newBlock();
    // It joins the exhausted blocks before its cells are used, so that the next beginSweep finds
    // it.
    Block& taken = *sizeClasses_[sizeClass].exhausted.emplace_back(std::move(block));
    // No sweep begins while the calling thread is in the heap, so the block is its own for now.
    lock.unlock();
    taken.format(sizeClass * cellGranule);
    return taken.freeCells();
}

// Prefers ready cells, then an empty block of whatever former size, then a sweep. Null means that
// newBlock must provide.
std::unique_ptr<BlockHeap::Block> BlockHeap::findBlock(std::size_t sizeClass, std::unique_lock<std::mutex>& lock)
{
    SizeClass& blocks = sizeClasses_[sizeClass];
    if (!blocks.withFreeCells.empty())
        return takeLast(blocks.withFreeCells);
    if (!empty_.empty())
        return takeLast(empty_);
    return sweepNext(blocks, lock);
}

std::unique_ptr<BlockHeap::Block> BlockHeap::newBlock()
{
    if (!released_.empty())
        return takeLast(released_);
    if (chunks_.empty() || unusedInChunk_ == chunks_.back().end()) {
        // The first chunk has small pages, so that a small program pays only for what it touches.
        const bool isFirst = chunks_.empty();
        unusedInChunk_ = chunks_.emplace_back(isFirst ? firstChunkSize : chunkSize).begin();
        if (!isFirst)
            chunks_.back().preferHugePages();
    }
    return std::make_unique<Block>(std::exchange(unusedInChunk_, unusedInChunk_ + blockSize));
}

/// Sweeps until a block has free cells, and gives that block.
std::unique_ptr<BlockHeap::Block> BlockHeap::sweepNext(SizeClass& blocks, std::unique_lock<std::mutex>& lock)
{
    while (!blocks.unswept.empty()) {
        // Out of the list before the lock is released, so no other thread can sweep the same
        // block.
        std::unique_ptr<Block> block = takeLast(blocks.unswept);
        lock.unlock();
        block->sweep(freeUnmarked_);
        lock.lock();
        survivingBytes_ += block->usedBytes();
        if (block->freeCells().first)
            return block;
        blocks.exhausted.push_back(std::move(block));
    }
    return nullptr;
}

void BlockHeap::beginSweep(bool freeUnmarked)
{
    const std::lock_guard lock(mutex_);
    freeUnmarked_ = freeUnmarked;
    survivingBytes_ = 0;
    for (SizeClass& blocks : sizeClasses_) {
        // Relies on finishSweep having emptied the unswept list, whose blocks would otherwise land
        // among the exhausted ones and miss this sweep.
        blocks.unswept.swap(blocks.exhausted);
        while (!blocks.withFreeCells.empty())
            blocks.unswept.push_back(takeLast(blocks.withFreeCells));
    }
}

std::size_t BlockHeap::finishSweep()
{
    std::unique_lock lock(mutex_);
    for (SizeClass& blocks : sizeClasses_) {
        while (std::unique_ptr<Block> block = sweepNext(blocks, lock)) {
            // An empty block leaves its size class and can serve another. Full ones stay in
            // sweepNext, which files them as exhausted.
            Blocks& home = block->usedBytes() == 0 ? empty_ : blocks.withFreeCells;
            home.push_back(std::move(block));
        }
    }
    return survivingBytes_;
}

void BlockHeap::trim(std::size_t bytes)
{
    std::unique_lock lock(mutex_);
    // With a limit of 100 KiB, five empty blocks (160 KiB) shrink to three (96 KiB).
    while (empty_.size() * blockSize > bytes) {
        std::unique_ptr<Block> block = takeLast(empty_);
        lock.unlock();
        block->releaseMemory();
        lock.lock();
        released_.push_back(std::move(block));
    }
}

} // namespace velt
