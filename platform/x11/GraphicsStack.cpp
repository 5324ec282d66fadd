#include "platform/x11/GraphicsStack.h"

#include "platform/SharedLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace velt::platform {
namespace {

/// The file names that the build found, each followed by a space. Xlib comes first, since a window without OpenGL
/// needs no more.
constexpr std::string_view libraryNames = VELT_GRAPHICS_LIBRARIES;

[[noreturn]] void failToLoad(std::string_view what)
{
    std::fprintf(stderr, "Velt: can't load %.*s of the graphics libraries\n", static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

/// Loads the libraries one by one, as far as the first that has the symbol.
class GraphicsLibraries {
public:
    void* find(const char* name)
    {
        const std::lock_guard lock(mutex_);
        for (std::size_t index = 0;; ++index) {
            if (index == libraries_.size() && !loadNext())
                failToLoad(name);
            if (void* address = libraries_[index].find<void>(name))
                return address;
        }
    }

private:
    bool loadNext()
    {
        if (nextName_ >= libraryNames.size())
            return false;
        const std::size_t end = libraryNames.find(' ', nextName_);
        const std::string name(libraryNames.substr(nextName_, end - nextName_));
        nextName_ = end + 1;
        if (!libraries_.emplace_back(name).isLoaded())
            failToLoad(name);
        return true;
    }

    std::mutex mutex_;
    std::vector<SharedLibrary> libraries_;
    std::size_t nextName_ = 0;
};

} // namespace

void* graphicsSymbol(const char* name)
{
    // They stay loaded, since Xlib and the drivers leave hooks behind in the process.
    static auto& libraries = *new GraphicsLibraries;
    return libraries.find(name);
}

} // namespace velt::platform
