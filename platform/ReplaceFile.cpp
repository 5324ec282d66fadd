#include "platform/ReplaceFile.h"

#include "platform/Descriptor.h"
#include "platform/HeldSignals.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velt::platform {
namespace {

constexpr std::string_view draftPrefix = ".velt-";
constexpr std::string_view draftSuffix = ".tmp";

/// A name beside the file that nothing else uses: neither the mode "x" nor `linkat` takes over a file that has it. It
/// names the process that writes it, so that a later one can tell when that has ended.
std::filesystem::path nameBeside(const std::filesystem::path& path)
{
    return path.parent_path() / (std::string(draftPrefix) + std::to_string(getpid()) + '-' +
                                 std::to_string(std::random_device()()) + std::string(draftSuffix));
}

std::optional<unsigned long> numberOf(std::string_view digits)
{
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return !digits.empty() && error == std::errc() && end == digits.data() + digits.size() ? std::optional(number)
                                                                                           : std::nullopt;
}

/// The process that `nameBeside` put in the name, or none when the name is not of that form.
std::optional<pid_t> writerOf(std::string_view name)
{
    if (!name.starts_with(draftPrefix) || !name.ends_with(draftSuffix))
        return std::nullopt;
    name = name.substr(draftPrefix.size(), name.size() - draftPrefix.size() - draftSuffix.size());
    const std::size_t dash = name.find('-');
    const std::optional<unsigned long> process = numberOf(name.substr(0, dash));
    if (dash == std::string_view::npos || !process || !numberOf(name.substr(dash + 1)) || *process == 0 ||
        *process > static_cast<unsigned long>(std::numeric_limits<pid_t>::max()))
        return std::nullopt;
    return static_cast<pid_t>(*process);
}

/// Removes the drafts and kept files of the processes that were ended while they replaced files in the folder. A
/// process that still exists, or that may (one of another user), keeps its files.
void removeDraftsOfEndedWriters(const std::filesystem::path& directory)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::optional<pid_t> writer = writerOf(entry->path().filename().native());
        if (writer && *writer != getpid() && kill(*writer, 0) != 0 && errno == ESRCH)
            unlink(entry->path().c_str());
    }
}

std::filesystem::path folderOf(const std::filesystem::path& path)
{
    return path.parent_path().empty() ? "." : path.parent_path();
}

/// Until the end of the file, which a short copy to a full disk reaches only through the error of the next call.
int copyContent(int from, int to)
{
    for (;;) {
        const ssize_t copied = sendfile(to, from, nullptr, std::size_t{1} << 30);
        if (copied == 0)
            return 0;
        if (copied < 0 && errno != EINTR)
            return errno;
    }
}

void removeIfNamed(const std::filesystem::path& path)
{
    if (!path.empty())
        std::remove(path.c_str());
}

} // namespace

std::error_code copyFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const Descriptor source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!source || fstat(source.number(), &status) != 0)
        return {errno, std::generic_category()};
    const int copy = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
    if (copy < 0)
        return {errno, std::generic_category()};
    int error = copyContent(source.number(), copy);
    // A full disk may show only when the file is closed.
    if (close(copy) != 0 && error == 0)
        error = errno;
    if (error != 0)
        unlink(to.c_str());
    return {error, std::generic_category()};
}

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

bool FileReplacement::isInterruptedAt(Moment moment, std::size_t index, const std::filesystem::path& path)
{
    if (reach)
        reach(moment, index);
    return isEndingSignalPending() && !fail(path, EINTR);
}

bool FileReplacement::add(const std::filesystem::path& path, std::string_view bytes)
{
    if (isInterruptedAt(Moment::Drafting, drafts_.size(), path))
        return false;
    if (const std::filesystem::path folder = folderOf(path); std::ranges::find(swept_, folder) == swept_.end()) {
        removeDraftsOfEndedWriters(folder);
        swept_.push_back(folder);
    }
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
        const std::filesystem::path directory = folderOf(draft.draft);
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
    if (linkat(AT_FDCWD, draft.path.c_str(), AT_FDCWD, earlier.c_str(), 0) != 0) {
        if (const std::error_code error = copyFile(draft.path, earlier)) {
            failure_ = {draft.path, error};
            return false;
        }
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
    const std::filesystem::path last = drafts_.empty() ? std::filesystem::path() : drafts_.back().path;
    if (isInterruptedAt(Moment::Flushing, 0, last) || !flush())
        return false;
    for (std::size_t i = 0; i < drafts_.size(); ++i)
        if (isInterruptedAt(Moment::KeepingEarlier, i, drafts_[i].path) || !keepEarlier(drafts_[i]))
            return false;
    // From here on the renames are seen through, or all undone.
    for (std::size_t placed = 0; placed < drafts_.size(); placed++) {
        if (reach)
            reach(Moment::Renaming, placed);
        if (std::rename(drafts_[placed].draft.c_str(), drafts_[placed].path.c_str()) != 0) {
            const int error = errno;
            putBack(placed);
            return fail(drafts_[placed].path, error);
        }
    }
    if (isInterruptedAt(Moment::Renamed, drafts_.size(), last)) {
        putBack(drafts_.size());
        return false;
    }
    if (reach)
        reach(Moment::Committing, drafts_.size());
    for (const Draft& draft : drafts_) {
        removeIfNamed(draft.earlier);
        replaced(draft.path);
    }
    drafts_.clear();
    return true;
}

} // namespace velt::platform
