/*
 * Gives the bytecode methods of the class table a `Routine` each and has the translator fill it
 * in, all or nothing for each batch. Routines and signature numbers live in one global that later
 * batches extend, so preparation can be repeated as classes are added, until the release drops
 * both. The same translator also tells whether a method depends on its declared local types.
 */
#include "vm/Program.h"

#include "velt/Text.h"
#include "vm/verifier/Translator.h"

namespace velt {
namespace {

struct Program {
    std::vector<std::unique_ptr<Routine>> routines;
    Signatures signatures;
};

Program program;

// A method counts as unprepared while its `routine` is null, which is why a later batch picks up
// new methods only.
std::vector<VMethodBytecode*> unpreparedMethods()
{
    std::vector<VMethodBytecode*> methods;
    for (const auto& descriptor : VClassRegistry::classTable()) {
        for (const auto& method : descriptor->methods()) {
            if (!method->routine && method->getImplementationType() == VMethodImplementation::Bytecode)
                methods.push_back(static_cast<VMethodBytecode*>(method.get()));
        }
    }
    return methods;
}

bool prepare(Routine& routine)
{
    const VMethodBytecode& method = routine.method;
    try {
        routine.signature = program.signatures.numberOf(*VTypeMethodRef::fromMethod(method));
        Translator::translate(routine, program.signatures, {});
        return true;
    } catch (const Refusal& refusal) {
        runtimeError(refusal.reason);
        // A refusal that carries no offset is reported at offset 0.
        return runtimeError(concatStrings(u"BYTECODE VERIFICATION FAILED IN CLASS '", method.owner().name(),
                                          u"', METHOD '", method.toString(), u"', AT OFFSET ",
                                          decimalText(refusal.offset.value_or(0))));
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

/// What the translation of a method depends on, or nothing when it is refused.
std::optional<std::u16string> decisionsFor(const VMethodBytecode& method, bool usesDeclaredTypes)
{
    Routine scratch(method);
    std::u16string decisions;
    try {
        Translator::translate(scratch, program.signatures, {usesDeclaredTypes, &decisions});
    } catch (const Refusal&) {
        return std::nullopt;
    }
    return decisions;
}

} // namespace

bool prepareProgram(Extent extent)
{
    if (extent == Extent::Whole)
        program.signatures.noteAllResults();

    // A call names its callee's routine, so all of them exist before the first is filled in.
    const std::vector<VMethodBytecode*> methods = unpreparedMethods();
    // Routines of earlier batches lie below this index, so a failure takes back the new ones only.
    // They are held by pointer, and their addresses survive the growth of the vector.
    const std::size_t first = program.routines.size();
    for (VMethodBytecode* method : methods)
        method->routine = program.routines.emplace_back(std::make_unique<Routine>(*method)).get();

    for (std::size_t i = first; i < program.routines.size(); ++i) {
        if (prepare(*program.routines[i]))
            continue;
        // Even the methods that have passed may call the one that has not.
        for (VMethodBytecode* method : methods)
            method->routine = nullptr;
        program.routines.resize(first);
        return false;
    }
    return true;
}

void releaseProgram()
{
    // Each `method->routine` dangles from here on.
    program = {};
}

void dropInferableLocalTypes()
{
    // A method that is refused only without its types compares as unequal, nothing against a text,
    // and so keeps them.
    for (VMethodBytecode* method : unpreparedMethods()) {
        if (!method->localTypes.empty() && decisionsFor(*method, false) == decisionsFor(*method, true))
            method->localTypes.clear();
    }
}

} // namespace velt
