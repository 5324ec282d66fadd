/*
 * Cuts a method's bytecode into a vector of instructions, then resolves jumps and switches in a
 * second pass, since a target further on is known only once everything is cut. That pass rewrites
 * the operands of jumps from byte offsets to positions in the vector and marks the instructions
 * that jumps and switches lead to. One extra entry stands for the end of the code, so that the
 * successor of the last instruction can be looked up too. What doesn't fit is thrown as a
 * `Refusal`.
 */
#include "vm/verifier/Listing.h"

#include <algorithm>

namespace velt {
namespace {

// Zero-extends, so a 32-bit -5 arrives as 0xFFFFFFFB and its user has to cast it back to a signed
// type.
u64 readOperand(const u8*& position, VOperandKind kind)
{
    u64 value = 0;
    std::memcpy(&value, position, operandWidth(kind));
    position += operandWidth(kind);
    return value;
}

} // namespace

void refuse(std::u16string_view reason, std::optional<u32> offset)
{
    throw Refusal{std::u16string(reason), offset};
}

Listing::Listing(const VMethodBytecode& method)
{
    decode(method.code());
    for (Label at = 0; at != end(); ++at)
        refusingAt(instructions_[at].offset, [&] { resolveTargets(at, method); });
}

void Listing::decode(const CodeVector& code)
{
    if (code.size() > maxCodeSize)
        refuse(u"THE METHOD IS TOO LONG");
    // `next` begins just past the opcode and `skipOperands` moves it past the operands. With 4
    // bytes of operands at offset 0 it goes from 1 to 5; then `offset` becomes 5 and `next` 6.
    for (u32 offset = 0, next = 1; offset < code.size(); offset = next++) {
        const u8 opcode = code[offset];
        if (opcode >= opcodeCount)
            refuse(u"INVALID BYTECODE OPCODE", offset);
        // Has to come before the operands are read, because `readOperand` checks no bounds.
        if (!skipOperands(code, opcode, next))
            refuse(u"THE INSTRUCTION IS CUT OFF BY THE END OF THE CODE", offset);
        const u8* position = code.data() + offset + 1;
        ListedInstruction& listed = instructions_.emplace_back(ListedInstruction{offset, VOpcode{opcode}});
        listed.operand = readOperand(position, opcodeOperandKinds[opcode][0]);
        listed.secondOperand = static_cast<u32>(readOperand(position, opcodeOperandKinds[opcode][1]));
    }
    // `end()` is the position of this entry, so it must exist even when the code is empty.
    instructions_.push_back({static_cast<u32>(code.size()), OP_NOP});
}

void Listing::resolveTargets(Label at, const VMethodBytecode& method)
{
    u64& operand = instructions_[at].operand;
    switch (instructions_[at].opcode) {
    case OP_JUMP:
    case OP_JUMP_IF_FALSE:
    case OP_JUMP_IF_TRUE:
        // The signed distance counts from the next instruction: if that begins at 15, a distance
        // of -15 leads to 0. A sum below zero turns into a huge offset, which `labelAt` refuses.
        operand = markTarget(static_cast<u64>(i64{instructions_[at + 1].offset} + static_cast<i32>(operand)));
        break;
    case OP_LEAVE:
        // Holds an offset from the start of the code, not a distance.
        operand = markTarget(operand);
        break;
    case OP_SWITCH_INTEGRAL:
        return markCases<VSwitchMapIntegral>(at, method);
    case OP_SWITCH_STRING:
        return markCases<VSwitchMapString>(at, method);
    default:
        break;
    }
}

template <class Map>
void Listing::markCases(Label at, const VMethodBytecode& method)
{
    const u64 index = instructions_[at].operand;
    if (index >= method.switchMaps.size())
        refuse(u"NULL SWITCH MAP OBJECT POINTER ENCOUNTERED");
    // Two switches may share a map, since its jumps count from each switch.
    const auto* map = dynamic_cast<const Map*>(method.switchMaps[index].get());
    if (!map)
        refuse(u"THE SWITCH MAP IS OF ANOTHER KIND");

    instructions_[caseTarget(at, map->fallbackJump())].isTarget = true;
    for (const auto& [key, jump] : map->cases)
        instructions_[caseTarget(at, jump)].isTarget = true;
}

Label Listing::labelAt(u64 offset) const
{
    // The binary search relies on `decode` having listed the offsets in ascending order.
    const auto found =
        std::partition_point(instructions_.begin(), instructions_.end(),
                             [offset](const ListedInstruction& listed) { return listed.offset < offset; });
    if (found == instructions_.end() || found->offset != offset)
        refuse(u"THE TARGET IS NOT THE START OF AN INSTRUCTION");
    return static_cast<Label>(found - instructions_.begin());
}

Label Listing::markTarget(u64 offset)
{
    const Label label = labelAt(offset);
    instructions_[label].isTarget = true;
    return label;
}

bool Listing::ignoresOperandsAt(Label label) const
{
    // A statement ends within a few instructions of the last use of its operands.
    constexpr int lookahead = 3;
    // The bound also ends a jump that leads to itself. A pop, a jump and then a clear give true,
    // while three pops before the clear give false.
    for (int seen = 0; seen < lookahead && label != end(); ++seen) {
        const ListedInstruction& listed = instructions_[label];
        if (listed.opcode != OP_POP && listed.opcode != OP_JUMP)
            return listed.opcode == OP_CLEAR_STACK;
        label = listed.opcode == OP_JUMP ? static_cast<Label>(listed.operand) : label + 1;
    }
    return false;
}

} // namespace velt
