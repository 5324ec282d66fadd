// The encoding of bytecode: an opcode byte, then its operands, little-endian and unaligned.
#pragma once

#include "velt/Basics.h"

#include <array>
#include <span>
#include <vector>

namespace velt {

using CodeVector = std::vector<u8>;

/// The most bytes of code that a method may have. It keeps every distance in the interpreter's form within 32 bits.
constexpr std::size_t maxCodeSize = std::size_t{1} << 24;

enum VOpcode : u8 {
#define VELT_OPCODE(number, name, ...) name = number,
#include "model/Opcodes.def"
};

enum VOperandKind : u32 {
    OPERAND_NONE,
    OPERAND_U8,
    OPERAND_U16,
    OPERAND_U32,
    OPERAND_U64,
    OPERAND_ATTRIBUTE,  // `VAttribute::index`
    OPERAND_METHOD,     // `VMethodAbstract::index`
    OPERAND_CLASS_ID,   // A position in the class table.
    OPERAND_SWITCH_MAP, // A position in the method's own list of switch maps.
};

inline constexpr std::array opcodeOperandKinds{
#define VELT_OPCODE(number, name, first, second, ...) std::array{OPERAND_##first, OPERAND_##second},
#include "model/Opcodes.def"
};

inline constexpr std::array opcodeNames{
#define VELT_OPCODE(number, name, ...) #name,
#include "model/Opcodes.def"
};

constexpr std::size_t opcodeCount = opcodeOperandKinds.size();

constexpr u32 operandWidth(VOperandKind kind)
{
    switch (kind) {
    case OPERAND_NONE:
        return 0;
    case OPERAND_U8:
        return 1;
    case OPERAND_U16:
        return 2;
    case OPERAND_U64:
        return 8;
    default:
        return 4;
    }
}

/// Moves `offset` from the byte after the opcode to the next instruction. False when the code ends too early, and for
/// a byte that is no opcode.
inline bool skipOperands(std::span<const u8> code, u8 opcode, u32& offset)
{
    if (opcode >= opcodeCount)
        return false;
    for (const VOperandKind kind : opcodeOperandKinds[opcode])
        offset += operandWidth(kind);
    return offset <= code.size();
}

/// The operand of OP_CALL_VIRTUAL. The argument count tells how deep the receiver lies.
struct VirtualCallOperand {
    u16 slot;
    u16 argumentCount;
};

} // namespace velt
