// A folder that a test has to itself, and that goes with everything in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velt::test {

class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    /// Creates the folders that the name leads through, and gives the file's path.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view content) const;

private:
    std::filesystem::path path_;
};

/// The bytes of a file, which must exist.
std::string contentOf(const std::filesystem::path& file);

} // namespace velt::test
