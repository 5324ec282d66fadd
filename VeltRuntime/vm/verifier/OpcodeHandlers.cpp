/*
 * Builds the table that leads from an opcode to the `Translator` call for it, by wrapping each
 * entry of the opcode list in a lambda.
 */
#include "vm/verifier/Translator.h"

namespace velt {

using namespace operators;
using Index = Translator::Index;

constexpr VMethodImplementation withResult = VMethodImplementation::LibraryValue;
constexpr VMethodImplementation withoutResult = VMethodImplementation::LibraryVoid;

// Entries are placed by their order in the list, not by their number, so the two must agree.
const std::array<void (*)(Translator&), opcodeCount> opcodeHandlers{
#define VELT_OPCODE(number, name, first, second, effect, ...) [](Translator& translator) { translator.__VA_ARGS__; },
#include "model/Opcodes.def"
};

} // namespace velt
