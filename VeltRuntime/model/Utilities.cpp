#include "model/Utilities.h"

#include "model/NumberParsing.h"
#include "platform/Paths.h"
#include "velt/Diagnostics.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace velt {
namespace {

namespace fs = std::filesystem;

bool isMadeOf(std::u16string_view text, std::u16string_view alphabet)
{
    return !text.empty() && text.find_first_not_of(alphabet) == text.npos;
}

} // namespace

std::u16string runtimeInstallDirectory()
{
    return platform::pathText(platform::getInstallDirectory());
}

std::optional<std::vector<std::u16string>> scanDirectory(std::u16string_view directory)
{
    std::vector<std::u16string> paths;
    std::error_code error;
    for (fs::directory_iterator entry(platform::toPath(directory), error), end; entry != end; entry.increment(error))
        if (std::error_code ignored; !entry->is_directory(ignored))
            paths.push_back(platform::pathText(entry->path()));
    if (error)
        return std::nullopt;
    std::ranges::sort(paths);
    return paths;
}

MallocBuffer readFile(std::u16string_view path, u32& size)
{
    const fs::path file = platform::toPath(path);
    std::error_code error;
    const std::uintmax_t length = fs::file_size(file, error); // Only a regular file has a size.
    if (error || length > std::numeric_limits<u32>::max())
        return nullptr;

    std::ifstream stream(file, std::ios::binary);
    MallocBuffer buffer(static_cast<u8*>(std::malloc(std::max<std::size_t>(length, 1))));
    if (!buffer || !stream.read(reinterpret_cast<char*>(buffer.get()), static_cast<std::streamsize>(length)))
        return nullptr;
    size = static_cast<u32>(length);
    return buffer;
}

u8* readDiskFile(const char16_t* fileName, u32* size)
{
    return *fileName ? readFile(fileName, *size).release() : nullptr;
}

bool appendDirectoryPart(std::u16string_view path, std::u16string& out)
{
    if (const std::size_t separator = path.rfind(u'/'); separator != path.npos)
        out += path.substr(0, std::max<std::size_t>(separator, 1));
    return !path.empty();
}

std::optional<std::u16string> absoluteDirectoryOf(std::u16string_view path)
{
    std::u16string directory;
    if (!appendDirectoryPart(path, directory))
        return runtimeError(u"ERROR ENCOUNTERED WHILE EXTRACTING THE RELATIVE DIRECTORY");
    if (path.starts_with(u'/'))
        return directory;

    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error)
        return runtimeError(u"ERROR ENCOUNTERED WHILE OBTAINING THE CURRENT DIRECTORY");
    return platform::pathText(directory.empty() ? current : current / platform::toPath(directory));
}

std::u16string getFileExtension(std::u16string_view path)
{
    const std::size_t dot = path.rfind(u'.');
    return dot == path.npos ? std::u16string() : std::u16string(path.substr(dot + 1));
}

std::vector<std::u16string> splitOnDots(std::u16string_view text)
{
    std::vector<std::u16string> parts(1);
    for (const char16_t unit : text) {
        if (unit == u'.')
            parts.emplace_back();
        else
            parts.back() += unit;
    }
    return parts;
}

void toLowerInPlace(std::u16string& text)
{
    for (char16_t& unit : text)
        if (unit >= u'A' && unit <= u'Z')
            unit += u'a' - u'A';
}

void toUpperInPlace(std::u16string& text)
{
    for (char16_t& unit : text)
        if (unit >= u'a' && unit <= u'z')
            unit -= u'a' - u'A';
}

bool endsWith(std::u16string_view text, std::u16string_view suffix)
{
    return !suffix.empty() && text.ends_with(suffix);
}

bool isHexString(std::u16string_view text)
{
    return isMadeOf(text, u"0123456789abcdefABCDEF");
}

std::optional<Version> parseVersion(std::u16string_view text)
{
    const std::vector<std::u16string> parts = splitOnDots(text);
    Version version{};
    if (parts.size() < 3 || parts.size() > version.size())
        return std::nullopt;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!isMadeOf(parts[i], u"0123456789"))
            return std::nullopt;
        version[i] = parseInteger<u32>(parts[i], 10).value;
    }
    return version;
}

} // namespace velt
