// The operators and casts of the primitives. Each is one instruction, which the compiler emits in place of a call.
#pragma once

namespace velt {

void loadPrimitiveOperators();

} // namespace velt
