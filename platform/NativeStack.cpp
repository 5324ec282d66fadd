#include "platform/NativeStack.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velt::platform {
namespace {

// What stays free for reporting the error, and for whatever is called between two checks.
constexpr std::size_t reserve = std::size_t{256} << 10;

#ifdef __SANITIZE_THREAD__
// ThreadSanitizer can follow only 65535 frames.
constexpr std::size_t mostUsed = std::size_t{1} << 20;
#else
// A stack without a limit must not be allowed to take the machine's memory.
constexpr std::size_t mostUsed = std::size_t{256} << 20;
#endif

std::uintptr_t findLowWaterMark()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    void* lowest = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);

    const std::size_t usable = std::min(size - std::min(reserve, size / 2), mostUsed);
    return reinterpret_cast<std::uintptr_t>(lowest) + size - usable;
}

} // namespace

bool nativeStackIsLow()
{
    static thread_local const std::uintptr_t lowWaterMark = findLowWaterMark();
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < lowWaterMark;
}

} // namespace velt::platform
