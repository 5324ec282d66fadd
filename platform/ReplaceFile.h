// Writes files so that each is either whole or as it was before.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace velt::platform {

/// Replaces a set of files at the cost of one flush to the disk for them all. Each file is written beside its place
/// first, and renamed to it only once every draft has reached the disk: a rename over a file whose replacement is still
/// in memory would make the file system wait for that writeback, once for each file.
class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    /// Removes the drafts that were not put in place.
    ~FileReplacement();

    /// Writes the draft of a file. False, leaving no draft of it behind, when that fails.
    bool add(const std::filesystem::path& path, std::string_view bytes);
    /// Flushes the drafts, and then renames each to its file in the order in which they were added, telling `replaced`
    /// of each. False at the first failure, which leaves the rest of the files as they were.
    bool replaceAll(const std::function<void(const std::filesystem::path&)>& replaced);

private:
    struct Draft {
        std::filesystem::path draft;
        std::filesystem::path path;
    };

    bool flush() const;

    std::vector<Draft> drafts_;
};

} // namespace velt::platform
