// A verified bytecode method, translated and ready to run.
#pragma once

#include "model/VMethod.h"
#include "vm/interpreter/Instruction.h"

#include <string_view>
#include <unordered_map>

namespace velt {

/// Whose method a call instruction calls.
enum class Receiver : u8 { None, Self, Object };

/// Where a switch goes, as distances from its instruction.
struct SwitchTable {
    u32 fallback = 0;
    /// Keys that lie close together are a plain array, which begins at `firstKey`.
    u64 firstKey = 0;
    std::vector<u32> dense;
    std::unordered_map<u64, u32> sparse;
    std::unordered_map<std::u16string_view, u32> byText;

    template <class Visit>
    void forEachTarget(Visit visit)
    {
        visit(fallback);
        for (u32& target : dense)
            visit(target);
        for (auto& [key, target] : sparse)
            visit(target);
        for (auto& [text, target] : byText)
            visit(target);
    }
};

/// What a call through a method reference takes the method to be. The reference may be to any method at all.
struct CallSite {
    /// A method with this `Routine::signature` needs no further check. It is 0 when every method does.
    u32 signature;
    bool hasReceiver;
    TypePtr expectedType;
};

/// One way out of a range of the bytecode, for an exception.
struct ExceptionRoute {
    u32 firstOffset;
    u32 lastOffset;
    /// `void` for a finally block, which takes every exception.
    u32 classId;
    /// The catch variable, or the hidden register in which the exception waits for the end of the finally block.
    Register destination;
    u32 targetInstruction;
};

/// A link in the list of the operands that are references. The lists of all instructions share their tails.
struct OperandReference {
    static constexpr u32 end = ~u32{0};

    Register place;
    u32 below;
};

/// What is known about an instruction besides what it needs to run.
struct InstructionOrigin {
    u32 bytecodeOffset;
    /// The topmost operand that is a reference when the instruction begins.
    u32 topReference;
};

struct Routine {
    explicit Routine(const VMethodBytecode& source) : method(source) {}

    const InstructionOrigin& originOf(const Instruction* instruction) const
    {
        return origins[static_cast<std::size_t>(instruction - instructions.data())];
    }

    std::vector<Instruction> instructions;
    /// A call zeroes the registers from `firstLocal` to `firstOperand`.
    Register firstLocal = 0;
    Register firstOperand = 0;
    u32 frameBytes = 0;
    /// Methods that can stand in for one another in a call have the same number here.
    u32 signature = 0;

    const VMethodBytecode& method;
    std::vector<InstructionOrigin> origins;
    std::vector<Register> referenceLocals;
    std::vector<OperandReference> operandReferences;
    /// Innermost first.
    std::vector<ExceptionRoute> exceptionRoutes;
    std::vector<std::unique_ptr<SwitchTable>> switchTables;
    std::vector<std::unique_ptr<CallSite>> callSites;
};

} // namespace velt
