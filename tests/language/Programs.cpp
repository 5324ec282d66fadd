/*
 * Turns test files into Program records: the source to run and what that run must print or return.
 * Both readers split a file into lines and number them from 1. In a .velt file each line goes
 * through addLine, which stores it as source and also looks for an expectation in it. In markdown
 * the fences decide whether a line is source or expected output. Blank lines in front of each
 * source keep reported line numbers equal to those of the file.
 */
#include "Programs.h"

#include "support/TemporaryDirectory.h"

#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace velt::test {
namespace {

/// The rest of the line after the marker, without the blank that follows the marker.
std::optional<std::string> textAfter(const std::string& line, const std::string& marker)
{
    const std::size_t start = line.find(marker);
    if (start == line.npos)
        return std::nullopt;
    // The extra 1 skips the blank. When the line ends right at the marker, the sum is past the end
    // and substr would throw, so it is cut to the size: "// expect:" has 10 characters, 11 becomes
    // 10, and the text is empty.
    return line.substr(std::min(start + marker.size() + 1, line.size()));
}

Program programAt(std::size_t lineNumber)
{
    Program program;
    program.firstLine = lineNumber;
    program.source.assign(lineNumber - 1, '\n');
    return program;
}

void expectCompileError(Program& program, const std::string& message, const std::string& line, std::size_t number)
{
    program.output.push_back("VELT COMPILATION ERROR: " + message);
    // Tested before isRefused is set below, so only the first refusal of a program brings the
    // position and the quoted line.
    if (!program.isRefused)
        program.output.insert(program.output.end(),
                              {"LINE NUMBER: " + std::to_string(number), "CHARACTER NUMBER: ...", line, ""});
    program.fails = program.isRefused = true;
}

void addLine(Program& program, const std::string& line, std::size_t number)
{
    program.source += line + '\n';
    // At most one marker counts per line, the first that matches in this order.
    if (const auto text = textAfter(line, "// expect:")) {
        program.output.push_back(*text);
    } else if (const auto error = textAfter(line, "// expect runtime error:")) {
        program.output.insert(program.output.end(), {"", "VELT RUNTIME ERROR: " + *error});
        program.fails = true;
    } else if (const auto refusal = textAfter(line, "// expect compile error:")) {
        expectCompileError(program, *refusal, line, number);
    } else if (const auto errorText = textAfter(line, "// expect stderr:")) {
        program.errorOutput.push_back(*errorText);
    } else if (line.ends_with("// expect failure")) {
        program.fails = true;
    } else if (const auto reason = textAfter(line, "// needs local types:")) {
        program.needsLocalTypes = *reason;
    } else if (const auto arguments = textAfter(line, "// arguments:")) {
        std::istringstream words(*arguments);
        program.arguments.assign(std::istream_iterator<std::string>(words), {});
    } else if (textAfter(line, "// expect")) {
        // Must stay the last branch, because the other "expect" markers contain this text too. A
        // misspelt marker, or anything after "// expect failure", stops the test here instead of
        // being passed over.
        throw std::runtime_error("unknown expectation in line " + std::to_string(number));
    }
}

} // namespace

Lines linesOf(const std::string& text)
{
    Lines lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line.substr(0, line.size() - line.ends_with('\r')));
    return lines;
}

std::vector<Program> readPrograms(const std::filesystem::path& file)
{
    // One program exists from the start, so back() is valid for the first line.
    std::vector<Program> programs{programAt(1)};
    std::size_t number = 0;
    for (const std::string& line : linesOf(contentOf(file))) {
        ++number;
        if (line.starts_with("// ---"))
            programs.push_back(programAt(number));
        // The separator itself becomes the first line of the new program, which matches
        // programAt(number).
        addLine(programs.back(), line, number);
    }
    return programs;
}

std::vector<Program> readDocumentedPrograms(const std::filesystem::path& markdown)
{
    std::vector<Program> programs;
    // The latest fence line. A closing fence replaces it too, so text between blocks matches
    // neither branch.
    std::string openFence;
    std::size_t number = 0;
    for (const std::string& line : linesOf(contentOf(markdown))) {
        ++number;
        if (line.starts_with("```"))
            openFence = line;
        else if (openFence == "```velt")
            programs.back().source += line + '\n';
        else if (openFence == "```output" && !programs.empty())
            programs.back().output.push_back(line);
        if (line == "```velt")
            programs.push_back(programAt(number + 1));
    }
    // Dropped only at the end, so that the output block of a fragment goes away with it and is not
    // added to an earlier program.
    std::erase_if(programs, [](const Program& program) { return !textAfter(program.source, " main("); });
    return programs;
}

} // namespace velt::test
