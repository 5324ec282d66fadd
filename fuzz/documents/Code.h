// The instructions of one method as a list that can be changed freely, and the maps of the method, which point into it.
#pragma once

#include "documents/Element.h"
#include "model/Opcodes.h"

#include <array>

namespace velt::fuzz {

struct Instruction {
    u8 opcode;
    /// That of a jump is the offset of its target in the code as it was read.
    std::array<u64, 2> operands;
    /// Where it stood in that code. An instruction that has been added stands where the next one did.
    u64 origin;
};

using Code = std::vector<Instruction>;

u64 lengthOf(u8 opcode);
bool jumpsByDistance(u8 opcode);
/// A jump by distance, or a leave to an offset.
bool jumps(u8 opcode);
bool isSwitch(u8 opcode);
bool callsByOperand(u8 opcode);

Code decode(const std::string& text);
std::string encode(const Code& code);
/// Where what stood at an offset stands now.
u64 movedOffset(const Code& code, u64 origin);
/// Moves the offsets of the handler maps and the switch maps of the method along with the code.
void moveMaps(Element& method, const Code& code);

/// The text of a method's bytecode.
std::string& codeOf(Element& method);
/// The methods of the document that have code.
std::vector<Element*> methodsWithCode(Element& document);

/// The range of a block of a handler map: the offsets of its first and of its last instruction.
struct BlockRange {
    u64 first;
    u64 last;
    bool holds(u64 offset) const { return first <= offset && offset <= last; }
};

BlockRange rangeOf(const Element& block);
void setRange(Element& block, BlockRange range);

} // namespace velt::fuzz
