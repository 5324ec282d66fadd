#include "com/Registry.h"

#include "platform/Descriptor.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>

namespace velt {
namespace {

namespace fs = std::filesystem;

fs::path registryPath()
{
    const std::pair<const char*, const char*> places[] = {
        {registryVariable, ""}, {"XDG_CONFIG_HOME", "/velt/registry"}, {"HOME", "/.config/velt/registry"}};
    for (const auto& [variable, rest] : places)
        if (const char* start = std::getenv(variable); start && *start)
            return std::string(start) + rest;
    return {};
}

/// The lock lasts as long as the descriptor.
platform::Descriptor lockFile(const fs::path& path, int openFlags, int lockKind)
{
    platform::Descriptor file(open(path.c_str(), openFlags | O_CLOEXEC, 0644));
    return file && flock(file.number(), lockKind) == 0 ? std::move(file) : platform::Descriptor();
}

Registry parseFile(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return Registry::parse(text.str());
}

} // namespace

Registry Registry::parse(std::string_view text)
{
    Registry parsed;
    std::map<std::string, std::string>* values = nullptr;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (line.starts_with('[') && line.ends_with(']'))
            values = &parsed.keys_[line.substr(1, line.size() - 2)];
        else if (values && !line.starts_with('#') && equals != line.npos)
            (*values)[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return parsed;
}

Registry Registry::load()
{
    const fs::path path = registryPath();
    const platform::Descriptor lock = lockFile(path, O_RDONLY, LOCK_SH);
    return lock ? parseFile(path) : Registry();
}

bool Registry::update(const std::function<void(Registry&)>& change)
{
    const fs::path path = registryPath();
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    const platform::Descriptor lock = lockFile(path, O_RDWR | O_CREAT, LOCK_EX);
    if (!lock)
        return false;
    Registry registry = parseFile(path);
    change(registry);
    const std::optional<std::string> text = registry.text();
    return text && (std::ofstream(path) << *text).flush();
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

std::optional<std::string> Registry::text() const
{
    std::string text;
    for (const auto& [key, values] : keys_) {
        text += '[' + key + "]\n";
        for (const auto& [name, value] : values) {
            if (value.find('\n') != value.npos)
                return std::nullopt;
            text.append(name).append("=").append(value).append("\n");
        }
    }
    return text;
}

} // namespace velt
