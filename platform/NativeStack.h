// Lets recursion that input controls stop with an error before it overflows the thread's own stack.
#pragma once

namespace velt::platform {

/// Whether the calling thread has too little stack left to go deeper safely.
bool nativeStackIsLow();

} // namespace velt::platform
