// File names, which are UTF-16 inside Velt and UTF-8 to the system, and the place where Velt itself lies.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velt::platform {

std::filesystem::path toPath(std::u16string_view text);
/// A name that is not UTF-8 gets one U+FFFD for each sequence that is not, so it no longer names that file.
std::u16string pathText(const std::filesystem::path& path);

/// VELT_HOME when it is set, else the folder `velt` beside the library or program that this code is linked into. Empty
/// when neither can be told.
std::filesystem::path getInstallDirectory();

} // namespace velt::platform
