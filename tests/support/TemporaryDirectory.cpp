/*
 * Makes a uniquely named folder under the system's temporary path, writes files into it, reads
 * files back whole, and removes the tree when its owner dies.
 */
#include "support/TemporaryDirectory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace velt::test {

TemporaryDirectory::TemporaryDirectory()
{
    std::string pattern = std::filesystem::temp_directory_path() / "velt-test-XXXXXX";
    // mkdtemp overwrites the six X's in place, so afterwards the pattern is the folder's real
    // name.
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), pattern);
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    // A destructor must not throw, so a failed removal is passed over.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryDirectory::write(const std::filesystem::path& name, std::string_view content) const
{
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    // Without the flush, a full disk could show only when the stream closes, after its state was
    // tested.
    if (!(std::ofstream(file, std::ios::binary) << content << std::flush))
        throw std::runtime_error("can't write " + file.string());
    return file;
}

std::string contentOf(const std::filesystem::path& file)
{
    const std::ifstream stream(file, std::ios::binary);
    if (!stream)
        throw std::runtime_error("can't read " + file.string());
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

} // namespace velt::test
