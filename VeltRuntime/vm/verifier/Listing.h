// A method's bytecode, cut into instructions. Making one checks all that needs no types: opcodes, instruction
// boundaries, and the targets of jumps and switches.
#pragma once

#include "model/VMethod.h"

namespace velt {

/// Thrown when a method fails verification.
struct Refusal {
    std::u16string reason;
    /// Left empty by code that doesn't know where in the method it is.
    std::optional<u32> offset;
};

[[noreturn]] void refuse(std::u16string_view reason, std::optional<u32> offset = std::nullopt);

/// Gives what the action gives, and makes a refusal from it that names no offset name this one.
template <class Action>
auto refusingAt(u32 offset, Action action) -> decltype(action())
{
    try {
        return action();
    } catch (Refusal& refusal) {
        refusal.offset = refusal.offset.value_or(offset);
        throw;
    }
}

/// An instruction's position in its listing. The position after the last one is the end of the code.
using Label = u32;

struct ListedInstruction {
    u32 offset;
    VOpcode opcode;
    bool isTarget = false;
    /// A jump's is the Label of its target.
    u64 operand = 0;
    u32 secondOperand = 0;
};

class Listing {
public:
    explicit Listing(const VMethodBytecode& method);

    /// The end of the code has an entry too.
    const ListedInstruction& operator[](Label label) const { return instructions_[label]; }
    Label end() const { return static_cast<Label>(instructions_.size() - 1); }

    /// Both refuse an offset at which no instruction begins.
    Label labelAt(u64 offset) const;
    Label markTarget(u64 offset);
    /// Where a jump of the switch at `at` leads.
    Label caseTarget(Label at, u32 jump) const { return labelAt(u64{instructions_[at + 1].offset} + jump); }

    /// Whether the code from here on drops every operand before it uses one.
    bool ignoresOperandsAt(Label label) const;

private:
    void decode(const CodeVector& code);
    void resolveTargets(Label at, const VMethodBytecode& method);
    template <class Map>
    void markCases(Label at, const VMethodBytecode& method);

    std::vector<ListedInstruction> instructions_;
};

} // namespace velt
