// Runs a program to its end, and gives what it printed and how it ended.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velt::test {

struct ProcessOptions {
    /// Empty for that of the test.
    std::filesystem::path workingDirectory = {};
    /// Settings of the form NAME=value, which replace those of the test's own environment.
    std::vector<std::string> environment = {};
    /// A descriptor to use as the standard output, which is then not captured.
    int standardOutput = -1;
};

struct ProcessResult {
    /// The exit status or, as a shell gives it, 128 plus the number of the signal that ended the program.
    int status;
    std::string output;
    std::string errorOutput;
};

/// The first word of the command is a path, or a name to look for in PATH. The standard input is empty.
ProcessResult runProcess(std::vector<std::string> command, const ProcessOptions& options = {});

/// The path of a program of the build tree, such as "velt".
std::string builtProgram(const std::string& name);

} // namespace velt::test
