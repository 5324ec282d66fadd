/*
 * Supplies cells and malloc buffers, and charges both to the collector so that its pace follows
 * the program's allocation.
 */
#include "vm/CellHeap.h"

#include "vm/Collector.h"
#include "vm/heap/CollectorState.h"

namespace velt {
namespace {

void* checked(void* block)
{
    return block ? block : throw std::bad_alloc();
}

} // namespace

FreeCell* CellAllocator::refill(std::size_t sizeClass)
{
    // The whole block is charged at once, before its cells are used.
    const BlockHeap::Cells cells = Collector::instance->blocks.take(sizeClass);
    Collector::instance->noteAllocation(cells.bytes);
    return cells.first;
}

ExternalBuffer::ExternalBuffer(void* block, std::size_t size) : block_(block), size_(size)
{
    Collector::externalBytes += size;
    Collector::externalBytesSinceSnapshot += size;
    noteAllocation(size);
}

void ExternalBuffer::release()
{
    Collector::externalBytes -= size_;
    if (!ReleasedBlocks::hold(block_, size_))
        std::free(block_);
}

ExternalBuffer ExternalBuffer::zeroed(std::size_t size)
{
    ReleasedBlocks::freeHandedOver();
    // calloc may give null for zero bytes, which checked would take for a failure. The buffer
    // still counts as size 0.
    return {checked(std::calloc(std::max<std::size_t>(size, 1), 1)), size};
}

ExternalBuffer ExternalBuffer::uninitialized(std::size_t size)
{
    ReleasedBlocks::freeHandedOver();
    return {checked(std::malloc(std::max<std::size_t>(size, 1))), size};
}

} // namespace velt
