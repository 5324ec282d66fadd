// Writes a file so that it is either whole or as it was before.
#pragma once

#include <filesystem>
#include <string_view>

namespace velt::platform {

/// Writes the bytes beside the file and then renames them to it. A failure leaves nothing behind.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace velt::platform
