#include "support/GraphicsStandIns.h"

#include <iterator>
#include <sstream>
#include <stdexcept>

#include <dlfcn.h>
#include <link.h>

namespace velt::test {

std::vector<std::string> graphicsLibraries()
{
    std::istringstream names(VELT_GRAPHICS_LIBRARIES);
    return {std::istream_iterator<std::string>(names), std::istream_iterator<std::string>()};
}

std::string describe(const std::string& library, StandIn standIn)
{
    return library + (standIn == StandIn::EmptyFile ? " as an empty file" : " as another library");
}

void GraphicsStandIns::replace(const std::string& library, StandIn standIn) const
{
    std::filesystem::remove_all(folder_.path());
    const std::filesystem::path file = folder_.write(library, "");
    if (standIn == StandIn::OtherLibrary)
        std::filesystem::copy_file(VELT_BUILD_DIRECTORY "/lib/velt/lib/Velt.Math.so", file,
                                   std::filesystem::copy_options::overwrite_existing);
}

void GraphicsStandIns::replaceLacking(const std::string& library, const std::string& function) const
{
    // Loading the library lets the dynamic loader find it, and the link map then tells the path of
    // its file.
    void* const loaded = dlopen(library.c_str(), RTLD_LAZY);
    link_map* map = nullptr;
    if (!loaded || dlinfo(loaded, RTLD_DI_LINKMAP, &map) != 0)
        throw std::runtime_error("no " + library + " to copy");
    std::string bytes = contentOf(map->l_name);
    dlclose(loaded);
    // The dynamic loader then finds the function under another name of the same length, which nobody asks for.
    const std::string name = '\0' + function + '\0';
    // The zero bytes on both sides match the whole name only, not a part of a longer one. A second
    // match would leave it open which to change.
    const std::size_t at = bytes.find(name);
    if (at == bytes.npos || bytes.find(name, at + 1) != bytes.npos)
        throw std::runtime_error(library + " does not name " + function + " once");
    // The first letter always changes: `glClear` becomes `XlClear`, and `XFlush` becomes `YFlush`.
    bytes[at + 1] = bytes[at + 1] == 'X' ? 'Y' : 'X';
    std::filesystem::remove_all(folder_.path());
    folder_.write(library, bytes);
}

} // namespace velt::test
