// What the programs share: their exit statuses, their usage text, and the care that no output is lost unnoticed.
#pragma once

#include <span>
#include <string_view>

namespace velt {

enum class ExitStatus : int { Success = 0, Failure = 1, WrongUsage = 2 };

/// The words after the program's name.
using CommandLine = std::span<const char* const>;

struct ConsoleProgram {
    const char* name;
    const char* usage;
    ExitStatus (*run)(CommandLine arguments);
};

/// Answers --help itself, prints the usage after a wrong one, and fails when the standard output can't be written.
int runConsoleProgram(const ConsoleProgram& program, int argc, const char* const* argv);

/// Prints a line on the standard error stream: `return fail("velt-page: ...");`
ExitStatus fail(std::string_view message);

inline bool isOption(std::string_view argument)
{
    return argument.starts_with('-');
}

} // namespace velt
