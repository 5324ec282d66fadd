// The blocks from which cells come, and their sweep.
#pragma once

#include "platform/VirtualMemory.h"
#include "vm/CellHeap.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace velt {

class BlockHeap {
public:
    struct Cells {
        FreeCell* first;
        std::size_t bytes;
    };

    BlockHeap();
    ~BlockHeap();

    /// All free cells of one block; at least one.
    Cells take(std::size_t sizeClass);

    /// Makes every block wait for its sweep. No thread may hold free cells. With `freeUnmarked` false the sweep only
    /// clears the marks.
    void beginSweep(bool freeUnmarked);
    /// Sweeps the blocks that no thread has swept for itself, and gives the bytes of the objects that survived.
    std::size_t finishSweep();
    /// Gives empty blocks back to the system until at most this many bytes of them are left.
    void trim(std::size_t bytes);

private:
    class Block;
    using Blocks = std::vector<std::unique_ptr<Block>>;

    struct SizeClass {
        Blocks unswept;
        Blocks withFreeCells;
        Blocks exhausted;
    };

    std::unique_ptr<Block> findBlock(std::size_t sizeClass, std::unique_lock<std::mutex>& lock);
    std::unique_ptr<Block> newBlock();
    std::unique_ptr<Block> sweepNext(SizeClass& blocks, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::deque<platform::VirtualMemory> chunks_;
    u8* unusedInChunk_ = nullptr;
    std::array<SizeClass, sizeClassCount> sizeClasses_;
    Blocks empty_;
    /// Empty too, and their memory has gone back to the system.
    Blocks released_;
    bool freeUnmarked_ = true;
    std::size_t survivingBytes_ = 0;
};

/// Whether a registered object outlives the sweep that has come to it. A survivor is left unmarked.
inline bool survivesSweep(VObject& object, bool freeUnmarked)
{
    if (freeUnmarked && (object.flags() & (OBJECT_MARKED | OBJECT_EXCEPTION_PENDING)) == 0)
        return false;
    object.clearFlag(OBJECT_MARKED);
    return true;
}

} // namespace velt
