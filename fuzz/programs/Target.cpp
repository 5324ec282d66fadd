// Any bytes as the choices that make a valid program. From source and from class documents, also with shortcuts in
// their code, it must print just what the generator has worked out.
#include "Target.h"

#include "Sandbox.h"
#include "documents/Shortcuts.h"
#include "programs/Program.h"

namespace velt::fuzz {
namespace {

/// These programs end by themselves, within milliseconds.
constexpr TimeLimit patience = std::chrono::minutes(1);

void check(const char* road, const Program& program, const Outcome& outcome)
{
    const std::string& output = outcome.output;
    const bool isExpected = program.isOpenEnded ? outcome.ending == Ending::Ran && output.starts_with(*program.output)
                                                : output == *program.output;
    if (!isExpected)
        reportFinding(std::string("another output from ") + road,
                      program.source + "\nEXPECTED:\n" + *program.output + "\nPRINTED:\n" + output);
}

} // namespace

bool tryInput(std::string_view input)
{
    const Program program = generateProgram(input);
    if (!program.output)
        return true;
    check("source", program, runSource(program.source, patience));
    // Half of the inputs, told by their length, take the documents with shortcuts in place of the plain ones, which
    // costs no time.
    const std::string bundle = compileToBundle(program.source).value_or("");
    if (input.size() % 2 == 1)
        check("class documents with shortcuts", program, runBundle(withShortcuts(bundle), patience));
    else
        check("class documents", program, runBundle(bundle, patience));
    return true;
}

} // namespace velt::fuzz
