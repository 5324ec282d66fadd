#include "platform/ReplaceFile.h"

#include <cstdio>
#include <random>
#include <string>

namespace velt::platform {

bool replaceFile(const std::filesystem::path& path, std::string_view bytes)
{
    const auto draft = path.parent_path() / (".velt-" + std::to_string(std::random_device()()) + ".tmp");
    // The mode "x" neither follows a link nor takes over the draft of another process.
    std::FILE* file = std::fopen(draft.c_str(), "wbx");
    if (!file)
        return false;
    const bool isWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A full disk may show only when the file is closed.
    if (std::fclose(file) == 0 && isWritten && std::rename(draft.c_str(), path.c_str()) == 0)
        return true;
    std::remove(draft.c_str());
    return false;
}

} // namespace velt::platform
