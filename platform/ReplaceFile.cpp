#include "platform/ReplaceFile.h"

#include "platform/Descriptor.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>

namespace velt::platform {

FileReplacement::~FileReplacement()
{
    for (const Draft& draft : drafts_)
        std::remove(draft.draft.c_str());
}

bool FileReplacement::add(const std::filesystem::path& path, std::string_view bytes)
{
    auto draft = path.parent_path() / (".velt-" + std::to_string(std::random_device()()) + ".tmp");
    // The mode "x" neither follows a link nor takes over the draft of another process.
    std::FILE* file = std::fopen(draft.c_str(), "wbx");
    if (!file)
        return false;
    const bool isWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A full disk may show only when the file is closed.
    if (std::fclose(file) != 0 || !isWritten) {
        std::remove(draft.c_str());
        return false;
    }
    drafts_.push_back({std::move(draft), path});
    return true;
}

/// One flush of each file system that holds a draft: they all lie in one directory, as a rule.
bool FileReplacement::flush() const
{
    std::vector<std::filesystem::path> flushed;
    for (const Draft& draft : drafts_) {
        const std::filesystem::path directory = draft.draft.parent_path().empty() ? "." : draft.draft.parent_path();
        if (std::ranges::find(flushed, directory) != flushed.end())
            continue;
        const Descriptor descriptor(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!descriptor || syncfs(descriptor.number()) != 0)
            return false;
        flushed.push_back(directory);
    }
    return true;
}

bool FileReplacement::replaceAll(const std::function<void(const std::filesystem::path&)>& replaced)
{
    if (!flush())
        return false;
    for (std::size_t placed = 0; placed < drafts_.size(); placed++) {
        if (std::rename(drafts_[placed].draft.c_str(), drafts_[placed].path.c_str()) != 0) {
            drafts_.erase(drafts_.begin(), drafts_.begin() + static_cast<std::ptrdiff_t>(placed));
            return false;
        }
        replaced(drafts_[placed].path);
    }
    drafts_.clear();
    return true;
}

} // namespace velt::platform
