// The operand stack at one point of the bytecode: the type of each operand, and where its value is.
//
// Each place on the stack has a register of its own, its home. A constant or a local that is pushed stays where it is
// until something needs it at home, so the instruction that uses it can mostly read it in place. Operands are counted
// from the top, which is at depth 0.
#pragma once

#include "vm/verifier/RoutineBuilder.h"
#include "vm/verifier/ValueType.h"

namespace velt {

struct VOperand {
    ValueType type;
    bool isConstant;
    /// The constant, or the register.
    u64 value;
};

class VOperandStack {
public:
    VOperandStack(Routine& routine, RoutineBuilder& code);

    std::size_t size() const { return operands_.size(); }
    const VOperand& at(std::size_t depth) const;
    /// Depth -1 is the place above the top.
    Register homeOf(std::size_t depth) const { return homeAt(size() - 1 - depth); }
    /// Moves a constant home first.
    Register registerOf(std::size_t depth);
    std::vector<ValueType> types() const;

    void pushConstant(const ValueType& type, u64 bits) { push({type, true, bits}); }
    void pushRegister(const ValueType& type, Register place) { push({type, false, place}); }
    /// Pushes a value that an instruction has left at its home.
    void pushResult(const ValueType& type) { pushRegister(type, homeAt(size())); }
    void duplicate();
    void popOperands(std::size_t count);
    /// Starts a block. Where the paths into it disagreed about the number of operands, it has none of them.
    void reset(const std::vector<ValueType>& types, bool haveDisagreed = false);
    void setType(std::size_t depth, const ValueType& type)
    {
        update(depth, {type, at(depth).isConstant, at(depth).value});
    }

    /// Every instruction is emitted while its operands are still on the stack, so that the collector will see them.
    InstructionOrigin origin();
    void emit(const Instruction& instruction) { code_.emit(instruction, origin()); }
    /// Emits an instruction whose result replaces `count` operands. Its `a` is filled in here.
    void produce(std::size_t count, const ValueType& type, Instruction instruction, const BranchHandlers& branch = {});
    /// The same for one whose result replaces the operand at this depth. `convert` hands it that operand in `b`, and
    /// is for a handler that neither polls nor raises an exception.
    void produceAt(std::size_t depth, const ValueType& type, Instruction instruction);
    void convert(std::size_t depth, const ValueType& type, Handler handler, u64 operand = 0);
    /// Copies the top into a local. Operands that are the local's old value are saved, if anything will use them.
    void storeTop(Register local, bool areOthersUsed);
    /// The same through a conversion, which leaves the top as it was.
    void storeTopConverted(Register local, Handler handler, bool areOthersUsed);

    /// Moves the operands from depth `first` to just before `end` home.
    void moveHome(std::size_t first, std::size_t end);
    /// Puts an operand beneath the top `count`, which then are at home.
    void insert(std::size_t count, const VOperand& operand);

    u32 bytecodeOffset = 0;

private:
    Register homeAt(std::size_t index) const { return routine_.firstOperand + static_cast<u32>(index) * registerSize; }
    bool isInTemporary(const VOperand& operand) const
    {
        return !operand.isConstant && operand.value >= routine_.firstOperand;
    }
    InstructionOrigin originOfRearrangement();
    [[noreturn]] void refuseUnderflow() const;
    void push(const VOperand& operand);
    void update(std::size_t depth, const VOperand& operand);
    void emitMove(Register destination, const VOperand& source);
    void saveUsersOf(Register place, std::size_t exceptDepth);
    void noteDepth();

    Routine& routine_;
    RoutineBuilder& code_;
    std::vector<VOperand> operands_;
    /// For the lowest operands, as far as they are unchanged: the list of references up to and including each.
    std::vector<u32> referenceLists_;
    bool haveDisagreed_ = false;
    /// Whether the last instruction was a move or a conversion, and no label has come since.
    bool isRearranging_ = false;
};

} // namespace velt
