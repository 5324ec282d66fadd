// Part of every program of a sanitized build.

// The sanitizers guess the extent of a loaded library's thread-local storage from its address. At one address in 256
// they guess wrong, and crash.
constexpr const char* defaults = "intercept_tls_get_addr=0";

extern "C" [[gnu::visibility("default")]] const char* __asan_default_options()
{
    return defaults;
}

extern "C" [[gnu::visibility("default")]] const char* __tsan_default_options()
{
    return defaults;
}
