// The instructions that move values: between registers, attributes and statics, and from one type to another.
#pragma once

#include "vm/interpreter/Instruction.h"

namespace velt::handlers {

/// a = b
u32 move(const Instruction* at, Registers registers, VExecutionContext& context);
/// a = the constant
u32 moveConstant(const Instruction* at, Registers registers, VExecutionContext& context);

/// a = the attribute at offset c of object b, and the reverse.
Handler loadAttribute(u32 width);
Handler storeAttribute(u32 width);
Handler storeReferenceAttribute();

/// a = the value at the address in the operand, and the reverse.
Handler loadStatic(u32 width);
Handler storeStatic(u32 width);

/// a = reference b, with c added to its interface offset.
u32 addInterfaceOffset(const Instruction* at, Registers registers, VExecutionContext& context);
/// a = reference b as the class or interface in the operand. A mismatch stops the program.
u32 conform(const Instruction* at, Registers registers, VExecutionContext& context);
/// The same, but a mismatch gives null.
u32 castReference(const Instruction* at, Registers registers, VExecutionContext& context);

/// a = a new object of the class in the operand. For `allocatePlain` it is a bare VObject in a cell of b bytes.
u32 allocate(const Instruction* at, Registers registers, VExecutionContext& context);
u32 allocatePlain(const Instruction* at, Registers registers, VExecutionContext& context);
/// a = a new `Method` object that holds method b.
u32 boxMethod(const Instruction* at, Registers registers, VExecutionContext& context);
/// a = a new string of char b and string c.
u32 joinCharAndString(const Instruction* at, Registers registers, VExecutionContext& context);

} // namespace velt::handlers
