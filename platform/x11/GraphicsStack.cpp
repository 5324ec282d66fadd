#include "platform/x11/GraphicsStack.h"

#include "platform/SharedLibrary.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace velt::platform {
namespace {

/// The file name of each library that the build found, followed by a function that only that library has, which tells
/// it from some other file under its name; every word is followed by a space. Xlib comes first, since a window without
/// OpenGL needs no more.
constexpr std::string_view libraryList = VELT_GRAPHICS_LIBRARIES;

std::atomic<MissingGraphicsHandler> handler = nullptr;

std::string describe(const MissingGraphics& missing)
{
    const std::string name(missing.name);
    return missing.kind == MissingGraphics::Kind::Library ? "can't load the graphics library '" + name + "'"
                                                          : "the graphics libraries have no function '" + name + "'";
}

[[noreturn]] void endProcess(const MissingGraphics& missing)
{
    const char* format = missing.kind == MissingGraphics::Kind::Library
                             ? "Velt: can't load %.*s of the graphics libraries\n"
                             : "Velt: can't find %.*s in the graphics libraries\n";
    std::fprintf(stderr, format, static_cast<int>(missing.name.size()), missing.name.data());
    std::abort();
}

[[noreturn]] void report(const MissingGraphics& missing)
{
    if (const MissingGraphicsHandler handle = handler)
        handle(missing);
    endProcess(missing);
}

/// Loads the libraries one by one, as far as the first that has the symbol.
class GraphicsLibraries {
public:
    void* find(const char* name)
    {
        const std::lock_guard lock(mutex_);
        for (std::size_t index = 0;; ++index) {
            if (index == libraries_.size() && !loadNext())
                report({MissingGraphics::Kind::Function, name});
            if (void* address = libraries_[index].find<void>(name))
                return address;
        }
    }

private:
    /// A library that fails is not kept, so the next call tries it again.
    bool loadNext()
    {
        if (nextWord_ >= libraryList.size())
            return false;
        const std::string file(word(nextWord_));
        const std::string ownFunction(word(nextWord_ + file.size() + 1));
        SharedLibrary library(file);
        if (!library.find<void>(ownFunction.c_str()))
            report({MissingGraphics::Kind::Library, file});
        libraries_.push_back(std::move(library));
        nextWord_ += file.size() + ownFunction.size() + 2;
        return true;
    }

    static std::string_view word(std::size_t start)
    {
        return libraryList.substr(start, libraryList.find(' ', start) - start);
    }

    std::mutex mutex_;
    std::vector<SharedLibrary> libraries_;
    std::size_t nextWord_ = 0;
};

} // namespace

void handleMissingGraphics(MissingGraphicsHandler given)
{
    handler = given;
}

GraphicsUnavailable::GraphicsUnavailable(const MissingGraphics& missing) : std::runtime_error(describe(missing)) {}

void throwMissingGraphics(const MissingGraphics& missing)
{
    throw GraphicsUnavailable(missing);
}

void* graphicsSymbol(const char* name)
{
    // They stay loaded, since Xlib and the drivers leave hooks behind in the process.
    static auto& libraries = *new GraphicsLibraries;
    return libraries.find(name);
}

} // namespace velt::platform
