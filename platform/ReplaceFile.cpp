#include "platform/ReplaceFile.h"

#include "platform/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velt::platform {
namespace {

/// A name beside the file that nothing else uses: neither the mode "x" nor `linkat` takes over a file that has it.
std::filesystem::path nameBeside(const std::filesystem::path& path)
{
    return path.parent_path() / (".velt-" + std::to_string(std::random_device()()) + ".tmp");
}

void removeIfNamed(const std::filesystem::path& path)
{
    if (!path.empty())
        std::remove(path.c_str());
}

} // namespace

FileReplacement::~FileReplacement()
{
    for (const Draft& draft : drafts_) {
        removeIfNamed(draft.draft);
        removeIfNamed(draft.earlier);
    }
}

bool FileReplacement::fail(const std::filesystem::path& path, int error)
{
    failure_ = {path, std::error_code(error, std::generic_category())};
    return false;
}

bool FileReplacement::add(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::path draft = nameBeside(path);
    // The mode "x" neither follows a link nor takes over the draft of another process.
    std::FILE* file = std::fopen(draft.c_str(), "wbx");
    if (!file)
        return fail(path, errno);
    const bool isWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    // A full disk may show only when the file is closed.
    const bool isClosed = std::fclose(file) == 0;
    if (!isWritten || !isClosed) {
        const int error = isWritten ? errno : writeError;
        std::remove(draft.c_str());
        return fail(path, error);
    }
    drafts_.push_back({std::move(draft), path, {}});
    return true;
}

/// One flush of each file system that holds a draft: they all lie in one directory, as a rule.
bool FileReplacement::flush()
{
    std::vector<std::filesystem::path> flushed;
    for (const Draft& draft : drafts_) {
        const std::filesystem::path directory = draft.draft.parent_path().empty() ? "." : draft.draft.parent_path();
        if (std::ranges::find(flushed, directory) != flushed.end())
            continue;
        const Descriptor descriptor(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!descriptor || syncfs(descriptor.number()) != 0)
            return fail(directory, errno);
        flushed.push_back(directory);
    }
    return true;
}

/// A second name keeps the file that the draft will replace, at no cost, or else a copy on a file system that has no
/// such names. A rename can't replace a directory, so that is refused before any file has changed.
bool FileReplacement::keepEarlier(Draft& draft)
{
    struct stat status {};
    if (lstat(draft.path.c_str(), &status) != 0)
        return errno == ENOENT || fail(draft.path, errno);
    if (S_ISDIR(status.st_mode))
        return fail(draft.path, EISDIR);
    std::filesystem::path earlier = nameBeside(draft.path);
    std::error_code error;
    if (linkat(AT_FDCWD, draft.path.c_str(), AT_FDCWD, earlier.c_str(), 0) != 0 &&
        !std::filesystem::copy_file(draft.path, earlier, error)) {
        failure_ = {draft.path, error};
        return false;
    }
    draft.earlier = std::move(earlier);
    return true;
}

/// Undoes the first renames: a file that was replaced gets its earlier content again, and one that was new goes.
void FileReplacement::putBack(std::size_t placed)
{
    for (std::size_t i = 0; i < placed; ++i) {
        Draft& draft = drafts_[i];
        if (draft.earlier.empty())
            std::remove(draft.path.c_str());
        else
            std::rename(draft.earlier.c_str(), draft.path.c_str());
        draft.draft.clear();
        draft.earlier.clear();
    }
}

bool FileReplacement::replaceAll(const std::function<void(const std::filesystem::path&)>& replaced)
{
    if (!flush())
        return false;
    for (Draft& draft : drafts_)
        if (!keepEarlier(draft))
            return false;
    for (std::size_t placed = 0; placed < drafts_.size(); placed++) {
        if (std::rename(drafts_[placed].draft.c_str(), drafts_[placed].path.c_str()) != 0) {
            const int error = errno;
            putBack(placed);
            return fail(drafts_[placed].path, error);
        }
    }
    for (const Draft& draft : drafts_) {
        removeIfNamed(draft.earlier);
        replaced(draft.path);
    }
    drafts_.clear();
    return true;
}

} // namespace velt::platform
