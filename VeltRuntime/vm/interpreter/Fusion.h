// Joins each frequent instruction with the one after it, which saves about every second dispatch.
//
// Only the handler of the first changes: it goes on with the second's work in place of jumping to it. The second stays
// as it is, so jumps, exceptions and the collector's maps need to know nothing of this.
#pragma once

#include "vm/interpreter/Instruction.h"

#include <span>

namespace velt {

/// Every build makes the same pairs and chains, so that the sanitizers and the fuzzers reach them too.
void fuseInstructions(std::span<Instruction> instructions);

/// Tests turn fusion off to run the same code through the handlers that a fused one stands for. It is on by default.
void setFusion(bool isOn);

} // namespace velt
