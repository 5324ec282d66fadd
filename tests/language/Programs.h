// Test programs, and what is expected of them.
//
// A .velt file holds one program, or several that are separated by lines beginning with "// ---". Comments in a
// program say, in order, what it prints:
//
//     // expect: TEXT                    a line of the standard output; a final "..." stands for any rest of the line
//     // expect runtime error: MESSAGE   that diagnostic, and exit status 1
//     // expect compile error: MESSAGE   that diagnostic, and exit status 1; the first stands on the line that it names
//     // expect stderr: TEXT             a line of the standard error, which must otherwise stay empty
//     // expect failure                  exit status 1
//     // arguments: A B                  what `main` is given
//     // needs local types: REASON       its documents mean another program without their `localTypes` elements, which
//                                        must then only end without a crash
//
// Nothing else may be printed, except that a failure may go on with the messages of the callers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velt::test {

using Lines = std::vector<std::string>;

struct Program {
    /// Where it begins in its file. The source has empty lines up to there, so that line numbers agree.
    std::size_t firstLine = 1;
    std::string source;
    Lines arguments;
    Lines output;
    Lines errorOutput;
    bool fails = false;
    bool isRefused = false;
    /// Why its documents give another result without their `localTypes`, if they do.
    std::string needsLocalTypes;
};

/// Without their line ends, which may be LF or CR LF.
Lines linesOf(const std::string& text);

std::vector<Program> readPrograms(const std::filesystem::path& file);
/// The "velt" code blocks that have a `main`. Each prints the lines of the "output" block that follows it.
std::vector<Program> readDocumentedPrograms(const std::filesystem::path& markdown);

} // namespace velt::test
