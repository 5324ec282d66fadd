// Writes a set of files so that either all of them are replaced, each whole, or all are as they were before.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

namespace velt::platform {

/// A file that could not be written or put in place, and why.
struct FileFailure {
    std::filesystem::path path;
    std::error_code reason;
};

/// Copies a file to a new name, with its permissions. A copy that fails is removed, and the reason is the system's.
std::error_code copyFile(const std::filesystem::path& from, const std::filesystem::path& to);

/// Replaces a set of files at the cost of one flush to the disk for them all. Each file is written beside its place
/// first, and renamed to it only once every draft has reached the disk: a rename over a file whose replacement is still
/// in memory would make the file system wait for that writeback, once for each file.
///
/// A signal that `isEndingSignalPending` sees, held back meanwhile, fails the replacement with EINTR at its next step,
/// and after the renames too, which are then undone; so only a signal that can't be held back can leave a mix. The
/// drafts of a process that was ended so are removed by the next replacement in their folder.
class FileReplacement {
public:
    /// The steps at which a test may interrupt a replacement: before the draft of the file of that index is written,
    /// before the flush, before the file of that index is kept aside or renamed, and once all are renamed, before and
    /// after the last look for a signal.
    enum class Moment { Drafting, Flushing, KeepingEarlier, Renaming, Renamed, Committing };
    /// Null but in tests.
    static inline void (*reach)(Moment moment, std::size_t index) = nullptr;

    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    /// Removes the drafts that were not put in place, and the copies of the files that they replaced.
    ~FileReplacement();

    /// Writes the draft of a file. False, leaving no draft of it behind, when that fails.
    bool add(const std::filesystem::path& path, std::string_view bytes);
    /// Flushes the drafts, keeps aside each file that a draft will replace, and then renames the drafts to their files.
    /// When one of these steps fails, every file that was replaced is put back, and one that was new goes again. Tells
    /// `replaced` of each file, in the order in which they were added, once all are in place.
    bool replaceAll(const std::function<void(const std::filesystem::path&)>& replaced);

    /// What made the last call fail.
    const FileFailure& failure() const { return failure_; }

private:
    struct Draft {
        std::filesystem::path draft;
        std::filesystem::path path;
        /// A second name of the file that the draft replaces, or empty when there is none.
        std::filesystem::path earlier;
    };

    bool fail(const std::filesystem::path& path, int error);
    /// Calls the test's hook, and then fails when a signal waits to end the process.
    bool isInterruptedAt(Moment moment, std::size_t index, const std::filesystem::path& path);
    bool flush();
    bool keepEarlier(Draft& draft);
    void putBack(std::size_t placed);

    std::vector<Draft> drafts_;
    /// The folders from which the drafts of ended processes have been removed.
    std::vector<std::filesystem::path> swept_;
    FileFailure failure_;
};

} // namespace velt::platform
