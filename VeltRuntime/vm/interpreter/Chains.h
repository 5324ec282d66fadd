// Two steps of double arithmetic in a row, of which the second uses the result of the first, as in `(a + b / c) * d`.
//
// A fused pair hands that result on through the frame, and the store and the load that follow each other cost as much
// as the addition. One handler for the chain keeps the result in a register of the processor as well.
#pragma once

#include "vm/interpreter/Instruction.h"

namespace velt {

/// Null when the two are not such a chain. Like a fused pair, the handler stands in for the first one's.
Handler chainedHandler(const Instruction& first, const Instruction& second);

} // namespace velt
