// Writes the first inputs of each target into a folder of its name: make_seeds DIRECTORY GENERATED [FILE...]
// They are that many generated programs, which are the same each time, the programs of the .velt files, the bundles
// of class documents of the .bundle files, and the choices of the program generator in the .choices files.
#include "Choices.h"
#include "Sandbox.h"
#include "language/Programs.h"
#include "programs/Program.h"
#include "support/TemporaryDirectory.h"

#include <fstream>
#include <span>

namespace velt::fuzz {
namespace {

namespace fs = std::filesystem;

/// Longer inputs cost more time than they find faults.
constexpr std::size_t longestSource = 8'000;
constexpr std::size_t longestBundle = 32'000;

void write(const fs::path& folder, const std::string& name, const std::string& content)
{
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << content;
}

/// Mutations would be wasted on the comments and the indentation.
std::string withoutComments(const std::string& source)
{
    std::string code;
    for (std::string line : test::linesOf(source)) {
        line = line.substr(0, line.find("// "));
        if (const std::size_t start = line.find_first_not_of(' '); start != line.npos)
            code += line.substr(start) + '\n';
    }
    return code;
}

void addProgram(const fs::path& seeds, const std::string& name, const std::string& source)
{
    if (source.size() > longestSource)
        return;
    write(seeds / "source", name, source);
    if (const std::optional<std::string> bundle = compileToBundle(source); bundle && bundle->size() <= longestBundle)
        write(seeds / "documents", name, *bundle);
}

void addFile(const fs::path& seeds, const fs::path& file)
{
    if (file.extension() == ".bundle")
        return write(seeds / "documents", file.stem(), test::contentOf(file));
    if (file.extension() == ".choices")
        return write(seeds / "programs", file.stem(), test::contentOf(file));
    const std::string prefix = file.parent_path().filename().string() + '-' + file.stem().string() + '-';
    for (const test::Program& program : test::readPrograms(file))
        addProgram(seeds, prefix + std::to_string(program.firstLine), withoutComments(program.source));
}

void addGenerated(const fs::path& seeds, u32 number)
{
    const std::string name = "generated-" + std::to_string(number);
    const std::string bytes = randomBytes(number, number % 4 == 0 ? 400 : 4000);
    write(seeds / "programs", name, bytes);
    addProgram(seeds, name, generateProgram(bytes).source);
}

} // namespace
} // namespace velt::fuzz

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    for (unsigned number = 0; number < std::stoul(argv[2]); ++number)
        velt::fuzz::addGenerated(argv[1], number);
    for (const char* file : std::span(argv + 3, argv + argc))
        velt::fuzz::addFile(argv[1], file);
}
