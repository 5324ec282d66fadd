#include "support/GraphicsStandIns.h"

#include <iterator>
#include <sstream>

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

} // namespace velt::test
