/*
 * Finds the shared libraries in the install directory, keeps those that speak this runtime's
 * protocol, and calls their exports step by step. Loading must come first, since every later step
 * walks the list that it fills. An export is looked up by name at each step, and apart from the
 * version and initialize a library may lack it.
 */
#include "vm/host/NativeLibraries.h"

#include "model/Utilities.h"
#include "platform/Paths.h"

#include <filesystem>
#include <functional>

namespace velt {
namespace {

using platform::SharedLibrary;
using Initialize = void(VLibInterface*);
using LoadNames = u32();

constexpr Version minimumVersion{0, 9, 0, 0};

// Takes its own copy of the path, which it lowers, so that a name ending in .SO counts too.
bool hasLibraryName(std::u16string path)
{
    toLowerInPlace(path);
    return endsWith(path, u".so");
}

/// The loader would wait for ever on a FIFO, or read a device to its end, so only a regular file is opened, also when a
/// link leads to it.
bool isLibraryFile(const std::u16string& path)
{
    // With an error code the check does not throw: a file that can't be examined counts as no
    // library.
    std::error_code error;
    return hasLibraryName(path) && std::filesystem::is_regular_file(platform::toPath(path), error);
}

std::optional<std::vector<std::u16string>> findLibraryFiles()
{
    const std::u16string installDirectory = runtimeInstallDirectory();
    if (installDirectory.empty())
        return runtimeError(u"UNABLE TO GET RUNTIME INSTALL DIRECTORY");
    auto paths = scanDirectory(installDirectory + u"/lib/");
    if (!paths)
        return runtimeError(u"UNABLE TO GET RUNTIME LIBRARY DIRECTORY");
    std::erase_if(*paths, std::not_fn(isLibraryFile));
    return paths;
}

bool hasSupportedVersion(const SharedLibrary& library)
{
    const auto getVersion = library.find<const char16_t*()>("getLibInterfaceVersion");
    const char16_t* text = getVersion ? getVersion() : nullptr;
    const std::optional<Version> version = text ? parseVersion(text) : std::nullopt;
    return version && *version >= minimumVersion;
}

} // namespace

bool NativeLibraries::loadLibraries(VLibInterface& manager)
{
    const auto paths = findLibraryFiles();
    if (!paths)
        return runtimeError(u"ERROR ENCOUNTERED WHILE ENUMERATING LIBRARIES");
    for (const std::u16string& path : *paths) {
        SharedLibrary library(platform::toPath(path));
        if (hasSupportedVersion(library) && library.find<Initialize>("initialize"))
            libraryModules_.push_back(std::move(library));
    }
    // Initialization starts only when all libraries are loaded. The lookup needs no check for
    // null, because the loop above kept only libraries that have this export.
    for (const SharedLibrary& library : libraryModules_)
        library.find<Initialize>("initialize")(&manager);
    return true;
}

bool NativeLibraries::loadLibraryNames() const
{
    std::vector<LoadNames*> pending;
    for (const SharedLibrary& library : libraryModules_)
        if (const auto loadNames = library.find<LoadNames>("loadNames"))
            pending.push_back(loadNames);

    // A result other than 0 asks for another turn. If one of three libraries needs a parent that a
    // later one declares, the first pass leaves 1 of 3 and the second leaves none. A pass that
    // finishes nobody, such as 1 of 1, would repeat for ever, so it ends in an error; n libraries
    // thus take at most n passes.
    while (!pending.empty()) {
        std::vector<LoadNames*> unfinished;
        for (LoadNames* loadNames : pending)
            if (loadNames() != 0)
                unfinished.push_back(loadNames);
        if (unfinished.size() == pending.size())
            return runtimeError(u"ERROR DETECTED WHILE LOADING EXTERNAL LIBRARY NAMES");
        pending = std::move(unfinished);
    }
    return true;
}

void NativeLibraries::callEach(const char* exportName) const
{
    for (const SharedLibrary& library : libraryModules_)
        if (const auto function = library.find<void()>(exportName))
            function();
}

void NativeLibraries::unloadLibraryModules()
{
    // Takes the libraries from the front, in the order in which they were loaded; clear would
    // promise no order.
    while (!libraryModules_.empty())
        libraryModules_.erase(libraryModules_.begin());
}

} // namespace velt
