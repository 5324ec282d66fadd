#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace velt::platform {

// With RTLD_NOW a library that lacks a symbol fails here, and does not end the process at its first call.
SharedLibrary::SharedLibrary(const std::filesystem::path& file) : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
{
}

void SharedLibrary::Unloader::operator()(void* handle) const
{
    dlclose(handle);
}

void* SharedLibrary::addressOf(const char* name) const
{
    return handle_ ? dlsym(handle_.get(), name) : nullptr;
}

} // namespace velt::platform
