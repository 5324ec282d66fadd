#include "vm/interpreter/Fusion.h"

#include "vm/interpreter/Chains.h"
#include "vm/interpreter/FusionSlices.h"

// Under the sanitizers the pairs take minutes to compile in one file, so those builds cut their table into slices that
// compile in files of their own. The release build makes the table here, where the places of the pairs in memory have
// been measured.
#ifndef VELT_FUSION_SLICES
#include "vm/interpreter/FusedPairs.h"
#endif

#include <utility>

namespace velt {
namespace handlers {
namespace {

#ifdef VELT_FUSION_SLICES

template <std::size_t... slice>
Handler pairOf(std::index_sequence<slice...>, Handler first, Handler second)
{
    Handler paired = first;
    ((paired = paired == first ? pairInSlice<slice>(first, second) : paired), ...);
    return paired;
}

Handler pairOf(Handler first, Handler second)
{
    return pairOf(std::make_index_sequence<sliceCount>(), first, second);
}

#else

Handler pairOf(Handler first, Handler second)
{
    return findPair(Leading(), Following(), first, second);
}

#endif

bool isFusionOn = true;

} // namespace
} // namespace handlers

void setFusion(bool isOn)
{
    handlers::isFusionOn = isOn;
}

void fuseInstructions(std::span<Instruction> instructions)
{
    using namespace handlers;
    if (!isFusionOn)
        return;
    for (std::size_t i = 1; i < instructions.size(); ++i) {
        const Handler chain = chainedHandler(instructions[i - 1], instructions[i]);
        instructions[i - 1].handler = chain ? chain : pairOf(instructions[i - 1].handler, instructions[i].handler);
    }
}

} // namespace velt
