// Hands libFuzzer's inputs to a target.
#include "Target.h"

/// libFuzzer keeps no input for which this gives -1, whatever it covers.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    return velt::fuzz::tryInput({data, size}) ? 0 : -1;
}

/// A program that asks for a huge array is to be told that memory has run out, which is no finding.
VELT_EXPORT const char* __asan_default_options() // NOLINT(bugprone-reserved-identifier)
{
    return "allocator_may_return_null=1:max_allocation_size_mb=256:malloc_context_size=2:quarantine_size_mb=16";
}
