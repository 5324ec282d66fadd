#include "com/Registry.h"

#include "platform/Descriptor.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velt {
namespace {

namespace fs = std::filesystem;

/// No registry comes near it: a few hundred lines are all that the control writes.
constexpr std::size_t largestFile = 16 << 20;

fs::path registryPath()
{
    const std::pair<const char*, const char*> places[] = {
        {registryVariable, ""}, {"XDG_CONFIG_HOME", "/velt/registry"}, {"HOME", "/.config/velt/registry"}};
    for (const auto& [variable, rest] : places)
        if (const char* start = std::getenv(variable); start && *start)
            return std::string(start) + rest;
    return {};
}

/// How the parser and the writer both read a line, so that they can't disagree. `key` is that of the section that the
/// line lies in, or empty before the first.
struct Line {
    enum class Kind { Key, Value, Other };

    Line(std::string_view text, const std::optional<std::string>& section)
    {
        const std::size_t equals = text.find('=');
        if (text.starts_with('[') && text.ends_with(']')) {
            kind = Kind::Key;
            key = text.substr(1, text.size() - 2);
        } else if (section && !text.starts_with('#') && equals != text.npos) {
            kind = Kind::Value;
            key = *section;
            name = text.substr(0, equals);
            value = text.substr(equals + 1);
        }
    }

    Kind kind = Kind::Other;
    std::string key;
    std::string name;
    std::string value;
};

/// The lines without their line ends. A last line without one counts as a line.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

/// Each line as it reads in its place: a value belongs to the key above it.
std::vector<Line> readLines(const std::vector<std::string_view>& texts)
{
    std::vector<Line> lines;
    std::optional<std::string> section;
    for (const std::string_view text : texts) {
        lines.emplace_back(text, section);
        if (lines.back().kind == Line::Kind::Key)
            section = lines.back().key;
    }
    return lines;
}

/// A FIFO or a device would block or never end, and a folder fails at every step, so only a regular file is opened,
/// also when a link leads to it. It is looked at before it is opened, and again once it is open.
class LockedFile {
public:
    /// None when the file is no regular file or can't be opened and locked. A missing file is made when writing.
    static std::optional<LockedFile> open(const fs::path& path, bool isWriting)
    {
        while (true) {
            struct stat named {};
            if (stat(path.c_str(), &named) == 0 ? !S_ISREG(named.st_mode) : errno != ENOENT)
                return std::nullopt;
            const int flags = (isWriting ? O_RDWR | O_CREAT : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
            LockedFile file(path, platform::Descriptor(::open(path.c_str(), flags, 0644)));
            if (!file.descriptor_ || fstat(file.descriptor_.number(), &file.status_) != 0 ||
                !S_ISREG(file.status_.st_mode) || flock(file.descriptor_.number(), isWriting ? LOCK_EX : LOCK_SH) != 0)
                return std::nullopt;
            // A writer that came first may have put a new file in the place of this one while this one waited.
            if (stat(path.c_str(), &named) == 0 && named.st_dev == file.status_.st_dev &&
                named.st_ino == file.status_.st_ino)
                return file;
        }
    }

    /// None when the file can't be read or is larger than any registry.
    std::optional<std::string> read() const
    {
        std::string text;
        char block[65536];
        for (ssize_t count = 1; count > 0;) {
            count = pread(descriptor_.number(), block, sizeof block, static_cast<off_t>(text.size()));
            if (count < 0 || text.size() + static_cast<std::size_t>(count) > largestFile)
                return std::nullopt;
            text.append(block, static_cast<std::size_t>(count));
        }
        return text;
    }

    /// A file that has a name is replaced by a new one beside it, which keeps its mode; the file that a link leads to
    /// is replaced, and the link stays. A file without a name, as one in memory is, has no folder to put a new one in,
    /// and is written over.
    bool replace(std::string_view text) const
    {
        if (status_.st_nlink == 0)
            return ftruncate(descriptor_.number(), 0) == 0 && writeAll(descriptor_.number(), text);
        std::error_code error;
        const fs::path target = fs::canonical(path_, error);
        if (error)
            return false;
        const fs::path draft = target.parent_path() / ("." + target.filename().string() + '.' +
                                                       std::to_string(std::random_device()()) + ".tmp");
        platform::Descriptor file(::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!file)
            return false;
        const bool isReplaced = fchmod(file.number(), status_.st_mode & 07777) == 0 && writeAll(file.number(), text) &&
                                fsync(file.number()) == 0 && rename(draft.c_str(), target.c_str()) == 0;
        if (!isReplaced)
            unlink(draft.c_str());
        return isReplaced;
    }

private:
    LockedFile(fs::path path, platform::Descriptor descriptor)
        : path_(std::move(path)), descriptor_(std::move(descriptor))
    {
    }

    static bool writeAll(int descriptor, std::string_view text)
    {
        for (std::size_t written = 0; written < text.size();) {
            const ssize_t count =
                pwrite(descriptor, text.data() + written, text.size() - written, static_cast<off_t>(written));
            if (count <= 0)
                return false;
            written += static_cast<std::size_t>(count);
        }
        return true;
    }

    fs::path path_;
    platform::Descriptor descriptor_;
    struct stat status_ {};
};

} // namespace

Registry Registry::parse(std::string_view text)
{
    Registry parsed;
    for (const Line& line : readLines(linesOf(text))) {
        if (line.kind == Line::Kind::Key)
            parsed.keys_[line.key];
        else if (line.kind == Line::Kind::Value)
            parsed.keys_[line.key][line.name] = line.value;
    }
    return parsed;
}

Registry Registry::load()
{
    const std::optional<LockedFile> file = LockedFile::open(registryPath(), false);
    const std::optional<std::string> text = file ? file->read() : std::nullopt;
    return text ? parse(*text) : Registry();
}

bool Registry::update(const std::function<void(Registry&)>& change)
{
    const fs::path path = registryPath();
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    const std::optional<LockedFile> file = LockedFile::open(path, true);
    const std::optional<std::string> original = file ? file->read() : std::nullopt;
    if (!original)
        return false;
    Registry registry = parse(*original);
    change(registry);
    const std::optional<std::string> text = registry.textOver(*original);
    return text && (*text == *original || file->replace(*text));
}

std::optional<std::string> Registry::find(const std::string& key, const std::string& name) const
{
    const auto values = keys_.find(key);
    if (values == keys_.end() || !values->second.contains(name))
        return std::nullopt;
    return values->second.at(name);
}

void Registry::set(const std::string& key, const std::string& name, std::string value)
{
    keys_[key][name] = std::move(value);
}

void Registry::add(const Registry& other)
{
    for (const auto& [key, values] : other.keys_) {
        auto& own = keys_[key];
        for (const auto& [name, value] : values)
            own[name] = value;
    }
}

void Registry::remove(const Registry& other)
{
    for (const auto& entry : other.keys_) {
        const std::string& key = entry.first;
        std::erase_if(keys_, [&](const auto& own) { return own.first == key || own.first.starts_with(key + '\\'); });
    }
}

std::optional<std::string> Registry::textOver(std::string_view file) const
{
    for (const auto& [key, values] : keys_)
        for (const auto& [name, value] : values)
            if (value.find('\n') != value.npos)
                return std::nullopt;

    const std::vector<std::string_view> texts = linesOf(file);
    const std::vector<Line> lines = readLines(texts);
    // The line where each key's values end last, and where each value is given last, which is the one that counts.
    std::map<std::string, std::size_t> lastOfKey;
    std::map<std::pair<std::string, std::string>, std::size_t> lastOfValue;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].kind != Line::Kind::Other)
            lastOfKey[lines[index].key] = index;
        if (lines[index].kind == Line::Kind::Value)
            lastOfValue[{lines[index].key, lines[index].name}] = index;
    }

    std::string text;
    const auto addValuesNotIn = [&](const std::string& key, const std::map<std::string, std::string>& values) {
        for (const auto& [name, value] : values)
            if (!lastOfValue.contains({key, name}))
                text.append(name).append("=").append(value).append("\n");
    };
    // A last line without a line end gets one only when something comes after it.
    std::optional<std::size_t> endOfLastLine;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        const auto values = keys_.find(line.key);
        const bool isKept =
            line.kind == Line::Kind::Other ||
            (values != keys_.end() && (line.kind == Line::Kind::Key || values->second.contains(line.name)));
        if (!isKept)
            continue;
        if (line.kind == Line::Kind::Value && lastOfValue.at({line.key, line.name}) == index)
            text.append(line.name).append("=").append(values->second.at(line.name)).append("\n");
        else
            text.append(texts[index]).append("\n");
        if (index + 1 == lines.size())
            endOfLastLine = text.size();
        if (line.kind != Line::Kind::Other && lastOfKey.at(line.key) == index)
            addValuesNotIn(line.key, values->second);
    }
    for (const auto& [key, values] : keys_) {
        if (lastOfKey.contains(key))
            continue;
        text += '[' + key + "]\n";
        addValuesNotIn(key, values);
    }
    if (!file.ends_with('\n') && endOfLastLine == text.size())
        text.pop_back();
    return text;
}

} // namespace velt
