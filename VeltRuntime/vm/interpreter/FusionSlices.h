// The slices of the table of fused pairs (vm/interpreter/FusedPairs.h), in the builds that compile them apart.
#pragma once

#include "vm/interpreter/Instruction.h"

#include <cstddef>

namespace velt::handlers {

#ifdef VELT_FUSION_SLICES
inline constexpr std::size_t sliceCount = VELT_FUSION_SLICES;
#else
inline constexpr std::size_t sliceCount = 1;
#endif

/// The handler that does `first` and then `second`, where `first` is a step of the slice that `second` may follow;
/// else `first`.
template <std::size_t slice>
Handler pairInSlice(Handler first, Handler second);

} // namespace velt::handlers
