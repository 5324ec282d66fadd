// The instructions that make arrays and reach their elements.
//
// A plain `Array` converts to every array type, so a declared element type is only what the array is expected to hold.
// An element instruction works on element c of array b, with the value in a, and d is the class that it expects. It
// compares that with the array's own element class, and looks closer only when the two differ.
#pragma once

#include "vm/interpreter/Instruction.h"

namespace velt::handlers {

enum class IndexForm : u8 { InRegister, Constant };

Handler loadElement(u32 width, IndexForm form);
Handler storeElement(u32 width, IndexForm form);
Handler storeReferenceElement(IndexForm form);

/// For an array of which nothing is expected, or a value that is not known to fit. The index is in a register, and d
/// is a class whose values are like the one that is moved; `void` stands for any number, or for storing `null`.
u32 loadAnyElement(const Instruction* at, Registers registers, VExecutionContext& context);
u32 storeAnyElement(const Instruction* at, Registers registers, VExecutionContext& context);

/// a = a new array of class c whose length is b; d tells whether that is signed.
u32 newArray(const Instruction* at, Registers registers, VExecutionContext& context);
/// a = a new array of class c with the d elements in the registers from b on.
u32 initArray(const Instruction* at, Registers registers, VExecutionContext& context);

} // namespace velt::handlers
