// Where the blocks of a try statement lie in its method's bytecode. The maps of a method form a tree.
#pragma once

#include "velt/Basics.h"

#include <memory>
#include <vector>

namespace velt {

struct VExHandlerMap;

using VExHandlerMaps = std::vector<std::unique_ptr<VExHandlerMap>>;

struct VExHandlerMapBlockBase {
    /// The offsets of the block's first and last byte. An empty block ends before it starts, except at offset 0.
    u32 startIndex = 0;
    u32 endIndex = 0;
    /// The try statements that lie directly in this block, in code order.
    VExHandlerMaps nested;
};

struct VExHandlerMapBlockTry : VExHandlerMapBlockBase {};

struct VExHandlerMapBlockCatch : VExHandlerMapBlockBase {
    u32 argClassId = 0;
    u32 argFrameIndex = 0;
};

/// Its last byte is its OP_END_FINALLY.
struct VExHandlerMapBlockFinally : VExHandlerMapBlockBase {};

struct VExHandlerMap {
    VExHandlerMapBlockTry tryBlock;
    std::vector<VExHandlerMapBlockCatch> catchBlocks;
    std::unique_ptr<VExHandlerMapBlockFinally> finallyBlock;
};

} // namespace velt
