// A graphics library that a test takes away: first on the library path lies an empty file, some other library, or the
// library without one of its functions, under its name.
#pragma once

#include "support/TemporaryDirectory.h"

#include <string>
#include <vector>

namespace velt::test {

enum class StandIn { EmptyFile, OtherLibrary };

/// The names that the graphics libraries are loaded by, Xlib first.
std::vector<std::string> graphicsLibraries();

/// The library and its stand-in, as a trace names them.
std::string describe(const std::string& library, StandIn standIn);

class GraphicsStandIns {
public:
    /// Runs that have libraryPath() first on their library path find the stand-in in place of the library, and none
    /// of the stand-ins that came before.
    void replace(const std::string& library, StandIn standIn) const;
    /// The same, with the library itself for the stand-in, whose table of symbols no longer has the function.
    void replaceLacking(const std::string& library, const std::string& function) const;

    const std::filesystem::path& libraryPath() const { return folder_.path(); }

private:
    TemporaryDirectory folder_;
};

} // namespace velt::test
