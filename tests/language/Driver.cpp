// Runs the programs of a file through the real `velt`: from source, from the class documents that `veltc` writes, from
// the same documents without the hints of their `localTypes` elements, as another writer may leave them out, and under
// a collector that never rests.
//
//     language_driver PROGRAMS.velt | DOCUMENT.md | PROGRAM.velt OUTPUT.txt

#include "Programs.h"
#include "support/Process.h"
#include "support/TemporaryDirectory.h"

#include <algorithm>
#include <iostream>
#include <regex>
#include <sstream>

namespace velt::test {
namespace {

// Judges test programs by running them as separate processes and comparing standard output,
// standard error and exit status with what is expected. `main` reads the programs and hands them
// to `passes`, which takes one through the ways of running it and stops at the first that goes
// wrong. Each run is compared by `faultOf`, whose text is empty when all is well and is printed
// otherwise. Programs that depend on their local types are held to a weaker check once those are
// stripped.
bool lineMatches(const std::string& expected, const std::string& actual)
{
    return expected.ends_with("...") ? actual.starts_with(expected.substr(0, expected.size() - 3)) : actual == expected;
}

bool isRuntimeError(const std::string& line)
{
    return line.empty() || line.starts_with("VELT RUNTIME ERROR: ");
}

/// Empty when the text is as expected. `mayFollow` judges the lines after the expected ones.
template <class Predicate>
std::string firstDifference(const Lines& expected, const std::string& text, Predicate mayFollow)
{
    const Lines actual = linesOf(text);
    // Stops at the first pair that differs or at the end of the shorter list, so either iterator
    // may be at its end below.
    const auto [wanted, got] = std::ranges::mismatch(expected, actual, lineMatches);
    if (wanted == expected.end() && std::all_of(got, actual.end(), mayFollow))
        return {};
    // Lines are counted from 1. When surplus lines are rejected, the first of them is reported,
    // even if a later one was the reason.
    return "line " + std::to_string(got - actual.begin() + 1) + " of the output" +
           "\n  expected: " + (wanted == expected.end() ? "(the end)" : *wanted) +
           "\n  actual:   " + (got == actual.end() ? "(the end)" : *got);
}

std::string faultOf(const Program& program, const ProcessResult& result)
{
    // After the expected output, a refused program may print anything, a failing one only blank
    // lines and runtime errors, and others nothing more.
    const auto endsFailure = [&](const std::string& line) {
        return program.isRefused || (program.fails && isRuntimeError(line));
    };
    // Standard error is compared first and allows no surplus. Later checks run only while no fault
    // is found, so the earliest one is reported.
    std::string fault = firstDifference(program.errorOutput, result.errorOutput, [](const auto&) { return false; });
    if (fault.empty())
        fault = firstDifference(program.output, result.output, endsFailure);
    if (fault.empty() && result.status != (program.fails ? 1 : 0))
        fault = "exit status " + std::to_string(result.status);
    return fault;
}

bool behavesAsExpected(const Program& program, const std::string& how, Lines command, const Lines& environment = {})
{
    // `command` is a copy, so the caller's list doesn't grow.
    command.insert(command.end(), program.arguments.begin(), program.arguments.end());
    const ProcessResult result = runProcess(command, {.environment = environment});
    const std::string fault = faultOf(program, result);
    if (!fault.empty())
        std::cout << "FAILED: the program in line " << program.firstLine << ", " << how << ": " << fault << '\n'
                  << "---- standard output\n"
                  << result.output << "---- standard error\n"
                  << result.errorOutput << '\n';
    return fault.empty();
}

/// The class that is declared last before the first `main`.
std::string mainClassOf(const std::string& source)
{
    std::string keyword, name;
    // Searches backwards from the first " main(" for "class " and reads the word after it. In
    // "class A {} class B : A { static void main(" that gives B. A source without "class " makes
    // `substr` throw.
    std::istringstream(source.substr(source.rfind("class ", source.find(" main(")))) >> keyword >> name;
    return name;
}

/// Copies every document of the one folder into the other, without its `localTypes` elements.
void copyWithoutLocalTypes(const TemporaryDirectory& from, const TemporaryDirectory& to)
{
    // The pattern spans lines, which a dot would not, and is lazy, so that two elements in one
    // document don't take everything between them along.
    static const std::regex localTypes(R"(<localTypes>[\s\S]*?</localTypes>)");
    for (const auto& entry : std::filesystem::directory_iterator(from.path())) {
        // The folder also holds `program.velt`, which is left out.
        if (entry.path().extension() == ".class")
            to.write(entry.path().filename(), std::regex_replace(contentOf(entry.path()), localTypes, ""));
    }
}

/// A program whose meaning rests on the declared types of its locals is another one without them, which must still
/// either run or stop with a diagnostic.
bool endsWithoutCrash(const Program& program, const std::string& how, Lines command, const Lines& environment = {})
{
    command.insert(command.end(), program.arguments.begin(), program.arguments.end());
    const ProcessResult result = runProcess(command, {.environment = environment});
    // Standard output isn't compared, since the meaning may differ. A status other than 0 or 1, or
    // any text on standard error, counts as a crash.
    const bool hasEnded = (result.status == 0 || result.status == 1) && result.errorOutput.empty();
    if (!hasEnded)
        std::cout << "FAILED: the program in line " << program.firstLine << ", " << how << ", which "
                  << program.needsLocalTypes << ": exit status " << result.status << "\n---- standard error\n"
                  << result.errorOutput << '\n';
    return hasEnded;
}

bool passesWithoutLocalTypes(const Program& program, const TemporaryDirectory& documents, const std::string& mainClass)
{
    const TemporaryDirectory stripped;
    copyWithoutLocalTypes(documents, stripped);
    const std::string document = stripped / (mainClass + ".class");
    const std::string velt = builtProgram("velt");
    // `needsLocalTypes` is both switch and explanation: when it isn't empty, its text completes
    // the sentence of the failure message.
    if (!program.needsLocalTypes.empty())
        return endsWithoutCrash(program, "from class documents without local types", {velt, document}) &&
               endsWithoutCrash(program, "from those with a restless collector", {velt, document},
                                {"VELT_GC_STRESS=1"});
    return behavesAsExpected(program, "from class documents without local types", {velt, document}) &&
           behavesAsExpected(program, "from those with a restless collector", {velt, document}, {"VELT_GC_STRESS=1"});
}

bool passes(const Program& program)
{
    const TemporaryDirectory directory;
    const std::string source = directory.write("program.velt", program.source);
    const std::string velt = builtProgram("velt");
    if (!behavesAsExpected(program, "from source", {velt, source}))
        return false;
    // A refused program can't be compiled, so there are no documents to try.
    if (program.isRefused)
        return true;

    const ProcessResult compiled = runProcess({builtProgram("veltc"), source, "-o", directory.path()});
    if (compiled.status != 0 || !compiled.errorOutput.empty()) {
        std::cout << "FAILED: veltc on the program in line " << program.firstLine << '\n'
                  << compiled.output << compiled.errorOutput;
        return false;
    }
    // The document to start is named after the class that holds `main`.
    const std::string mainClass = mainClassOf(program.source);
    const std::string document = directory / (mainClass + ".class");
    return behavesAsExpected(program, "from class documents", {velt, document}) &&
           passesWithoutLocalTypes(program, directory, mainClass) &&
           behavesAsExpected(program, "with a restless collector", {velt, source}, {"VELT_GC_STRESS=1"});
}

std::vector<Program> programsOf(const Lines& files)
{
    // `at` throws when no file was named, where `[]` would read past the end.
    if (files.at(0).ends_with(".md"))
        return readDocumentedPrograms(files[0]);
    std::vector<Program> programs = readPrograms(files[0]);
    // An output file belongs to a single program, so only the first one receives it.
    if (files.size() > 1)
        programs.front().output = linesOf(contentOf(files[1]));
    return programs;
}

} // namespace
} // namespace velt::test

int main(int argc, char** argv)
{
    using namespace velt::test;
    const std::vector<Program> programs = programsOf({argv + 1, argv + argc});
    // Every program is run, even after one has failed, so a single start shows all the failures.
    const auto passed = std::ranges::count_if(programs, passes);
    std::cout << passed << " of " << programs.size() << " programs passed\n";
    // A file in which no program was found counts as a failure, not as a success of 0 out of 0.
    return passed > 0 && passed == std::ssize(programs) ? 0 : 1;
}
