// Any bytes as the choices that make a valid program. From source and from class documents it must print just what
// the generator has worked out.
#include "Target.h"

#include "Sandbox.h"
#include "programs/Program.h"

namespace velt::fuzz {
namespace {

/// These programs end by themselves, within milliseconds.
constexpr TimeLimit patience = std::chrono::minutes(1);

void check(const char* road, const Program& program, const std::string& output)
{
    if (output != program.output)
        reportFinding(std::string("another output from ") + road,
                      program.source + "\nEXPECTED:\n" + *program.output + "\nPRINTED:\n" + output);
}

} // namespace

void tryInput(std::string_view input)
{
    const Program program = generateProgram(input);
    if (!program.output)
        return;
    check("source", program, runSource(program.source, patience).output);
    check("class documents", program, runBundle(compileToBundle(program.source).value_or(""), patience).output);
}

} // namespace velt::fuzz
