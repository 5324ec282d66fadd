// velt: runs a program from its source or from its class documents.
#include "console/ConsoleProgram.h"
#include "velt/Exports.h"
#include "velt/Text.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

namespace velt {
namespace {

constexpr const char* usage = R"(Usage: velt FILE [ARGUMENTS]

Runs a Velt program and hands the arguments to its main method.
FILE is a source file (.velt) or the class document (.class) of the main class.

The exit status is 0 on success, 1 on failure and 2 on wrong usage.
)";

ExitStatus run(CommandLine arguments)
{
    if (arguments.empty() || isOption(arguments.front()))
        return ExitStatus::WrongUsage;
    // The runtime takes the name as UTF-16, in which one that is not UTF-8 would hold U+FFFD and so name another file.
    if (decodeUtf8(arguments.front()).firstUndecodable) {
        std::cerr << "velt: can't read " << arguments.front() << ": " << std::strerror(EILSEQ) << '\n';
        return ExitStatus::Failure;
    }
    std::vector<std::u16string> texts;
    std::vector<const char16_t*> words;
    texts.reserve(arguments.size());
    for (const char* argument : arguments)
        words.push_back(texts.emplace_back(fromUtf8Replacing(argument)).c_str());
    const bool hasSucceeded = runApplication(words.front(), static_cast<int>(words.size() - 1), words.data() + 1);
    return hasSucceeded ? ExitStatus::Success : ExitStatus::Failure;
}

} // namespace
} // namespace velt

int main(int argc, char** argv)
{
    return velt::runConsoleProgram({"velt", velt::usage, velt::run}, argc, argv);
}
