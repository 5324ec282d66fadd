#include "platform/x11/GraphicsStack.h"

#include "platform/SharedLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace velt::platform {
namespace {

/// The file names that the build found, each followed by a space.
constexpr std::string_view libraryNames = VELT_GRAPHICS_LIBRARIES;

[[noreturn]] void failToLoad(std::string_view what)
{
    std::fprintf(stderr, "Velt: can't load %.*s of the OpenGL libraries\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

std::vector<SharedLibrary> loadLibraries()
{
    std::vector<SharedLibrary> libraries;
    for (std::size_t start = 0, end = 0; (end = libraryNames.find(' ', start)) != libraryNames.npos; start = end + 1) {
        const std::string name(libraryNames.substr(start, end - start));
        if (!libraries.emplace_back(name).isLoaded())
            failToLoad(name);
    }
    return libraries;
}

/// They stay loaded, since drivers leave hooks behind in the process.
const std::vector<SharedLibrary>& graphicsLibraries()
{
    static const auto& libraries = *new std::vector<SharedLibrary>(loadLibraries());
    return libraries;
}

} // namespace

void* graphicsSymbol(const char* name)
{
    for (const SharedLibrary& library : graphicsLibraries()) {
        if (void* address = library.find<void>(name))
            return address;
    }
    failToLoad(name);
}

} // namespace velt::platform
