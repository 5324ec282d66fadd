// The results of running code, and the two things that the class model must ask of the virtual machine above it.
#pragma once

#include "velt/VObject.h"

#include <memory>
#include <string_view>

namespace velt {

class VMethodBytecode;

// Callers tell only zero, positive and negative apart.
constexpr u32 STEP_OK = 0;
constexpr u32 STEP_THREAD_DONE = 0x10000;
constexpr u32 STEP_NATIVE_RETURN = 0x10001;
constexpr u32 INVOKE_STOPPED = 0x10002;
constexpr u32 STEP_INVALID_OPERATION = 0x80000000;
constexpr u32 STEP_INVALID_METHOD_TYPE = 0x80000001;
constexpr u32 STEP_FATAL = 0x80010000;
constexpr u32 STEP_EXCEPTION = 0x80010001;
constexpr u32 STEP_LIBRARY_CALL_FAILED = 0x80010003;

constexpr bool isFailure(u32 status)
{
    return static_cast<i32>(status) < 0;
}

/// Runs a method for native code on the calling interpreter thread; a failure stops the whole program. The arguments
/// lie packed in declaration order, and `result` may be null.
u32 runBytecode(const VMethodBytecode& method, VObject* self, const u8* arguments, void* result);

/// A `String` object for a class's string pool, flagged OBJECT_POOL_CONSTANT.
std::unique_ptr<VObject> newPoolString(std::u16string_view text);

} // namespace velt
