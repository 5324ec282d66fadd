#include "platform/Paths.h"

#include "velt/Text.h"

#include <dlfcn.h>

#include <cstdlib>

namespace velt::platform {

std::filesystem::path toPath(std::u16string_view text)
{
    return toUtf8(text);
}

std::u16string pathText(const std::filesystem::path& path)
{
    return fromUtf8Replacing(path.native());
}

std::filesystem::path getInstallDirectory()
{
    if (const char* home = std::getenv("VELT_HOME"); home && *home)
        return home;
    Dl_info module{};
    if (!dladdr(reinterpret_cast<void*>(&getInstallDirectory), &module))
        return {};
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(module.dli_fname, error);
    return error ? std::filesystem::path() : file.parent_path() / "velt";
}

} // namespace velt::platform
