/*
 * Tracks where the value of each operand lives while bytecode is translated, and emits a move only
 * when a value can't stay where it is. The cached reference lists are cut back whenever an operand
 * is changed or popped, and `origin` extends them again for the next instruction. An instruction
 * must therefore be emitted before its operands are popped, or the collector wouldn't be told of
 * them.
 */
#include "vm/verifier/VOperandStack.h"

#include "vm/interpreter/Data.h"

namespace velt {
namespace {

// An operand that is buried deeper than this is at home, so that no search of the stack is long.
constexpr std::size_t window = 16;

} // namespace

VOperandStack::VOperandStack(Routine& routine, RoutineBuilder& code) : routine_(routine), code_(code)
{
    // The translator builds a new stack for each walk and each round of settling, so the lists of
    // the previous one are dropped. `frameBytes` is not reset and only grows.
    routine.operandReferences.clear();
    noteDepth();
}

const VOperand& VOperandStack::at(std::size_t depth) const
{
    if (depth >= size())
        refuseUnderflow();
    return operands_[size() - 1 - depth];
}

Register VOperandStack::registerOf(std::size_t depth)
{
    if (at(depth).isConstant)
        moveHome(depth, depth + 1);
    return static_cast<Register>(at(depth).value);
}

std::vector<ValueType> VOperandStack::types() const
{
    std::vector<ValueType> types;
    for (const VOperand& operand : operands_)
        types.push_back(operand.type);
    return types;
}

void VOperandStack::push(const VOperand& operand)
{
    operands_.push_back(operand);
    noteDepth();
    // The operand that has just sunk to depth 16 goes home now, which lets `saveUsersOf` stop
    // searching there.
    if (size() > window)
        moveHome(window, window + 1);
}

void VOperandStack::noteDepth()
{
    // Leaves room for the place above the top: with two operands, the frame reaches the end of a
    // third register.
    routine_.frameBytes = std::max(routine_.frameBytes, homeAt(size() + 1));
}

void VOperandStack::duplicate()
{
    // Two operands are about to share one place. Redirecting the instruction that computed it
    // would serve one of them and leave the other reading a register that was never filled.
    code_.closeLast();
    setType(0, reachable(at(0).type));
    push(VOperand(at(0)));
}

void VOperandStack::popOperands(std::size_t count)
{
    if (count > size())
        refuseUnderflow();
    operands_.resize(size() - count);
    referenceLists_.resize(std::min(referenceLists_.size(), size()));
}

void VOperandStack::refuseUnderflow() const
{
    if (haveDisagreed_)
        refuse(u"THE PATHS INTO THIS BLOCK LEAVE DIFFERENT NUMBERS OF OPERANDS, SO IT HAS NONE");
    refuse(u"OPERAND STACK UNDERFLOW ERROR");
}

void VOperandStack::reset(const std::vector<ValueType>& types, bool haveDisagreed)
{
    isRearranging_ = false;
    popOperands(size());
    haveDisagreed_ = haveDisagreed;
    // The types say nothing of places, so each operand is taken to be at its home, and each path
    // into the block must have left it there.
    for (const ValueType& type : types)
        pushResult(type);
}

void VOperandStack::update(std::size_t depth, const VOperand& operand)
{
    const std::size_t index = size() - 1 - depth;
    operands_[index] = operand;
    // The list of an operand also covers those beneath it, so the lists from the changed one
    // upwards are stale and the lower ones still hold.
    referenceLists_.resize(std::min(referenceLists_.size(), index));
}

InstructionOrigin VOperandStack::origin()
{
    isRearranging_ = false;
    u32 list = referenceLists_.empty() ? OperandReference::end : referenceLists_.back();
    // Each list is a chain that shares its tail with the one below. In an empty table, a
    // reference, a number and a reference, all at home, get the lists 0, 0 and 1, where entry 1
    // links to entry 0. A reference held in a local adds no entry.
    while (referenceLists_.size() < size()) {
        const VOperand& operand = operands_[referenceLists_.size()];
        if (operand.type.isReference() && isInTemporary(operand)) {
            routine_.operandReferences.push_back({static_cast<Register>(operand.value), list});
            list = static_cast<u32>(routine_.operandReferences.size() - 1);
        }
        referenceLists_.push_back(list);
    }
    return {bytecodeOffset, list};
}

/// No move or conversion polls, so a collection can find a thread only at the first of a run of them. A list for each
/// of the others would make the cost of a call quadratic in the number of its arguments.
InstructionOrigin VOperandStack::originOfRearrangement()
{
    const InstructionOrigin made = isRearranging_ ? InstructionOrigin{bytecodeOffset, OperandReference::end} : origin();
    isRearranging_ = true;
    return made;
}

void VOperandStack::produce(std::size_t count, const ValueType& type, Instruction instruction,
                            const BranchHandlers& branch)
{
    // The result takes the home of the lowest operand it replaces: with five operands and a count
    // of 2, that is index 3, where `pushResult` then expects it.
    instruction.a = homeAt(size() - count);
    code_.emitProducer(instruction, origin(), branch);
    popOperands(count);
    pushResult(type);
}

void VOperandStack::convert(std::size_t depth, const ValueType& type, Handler handler, u64 operand)
{
    // A duplicate may still read this home. If indices 3 and 4 both lie in the home of 3,
    // converting index 3 would change index 4 too, so that one is moved to its own home first.
    saveUsersOf(homeOf(depth), depth);
    const Instruction conversion{handler, homeOf(depth), registerOf(depth), operand};
    code_.emitProducer(conversion, originOfRearrangement(), {});
    update(depth, {type, false, homeOf(depth)});
}

void VOperandStack::produceAt(std::size_t depth, const ValueType& type, Instruction instruction)
{
    instruction.a = homeOf(depth);
    code_.emitProducer(instruction, origin(), {});
    update(depth, {type, false, homeOf(depth)});
}

void VOperandStack::storeTop(Register local, bool areOthersUsed)
{
    if (areOthersUsed)
        saveUsersOf(local, 0);
    const VOperand top = at(0);
    // A value that was computed last goes straight into the local by redirecting its instruction,
    // and the top then reads the local. Otherwise a move is emitted, and the top stays where it
    // was.
    if (!isInTemporary(top) || !code_.hasJustProduced(static_cast<Register>(top.value)))
        return emitMove(local, top);
    code_.redirectResult(local);
    code_.closeLast();
    update(0, {top.type, false, local});
}

void VOperandStack::storeTopConverted(Register local, Handler handler, bool areOthersUsed)
{
    // No depth equals `size()`, so even the top is saved if it lies in this local: it must keep
    // its unconverted value, which `registerOf` then finds at the new home.
    if (areOthersUsed)
        saveUsersOf(local, size());
    code_.emit({handler, local, registerOf(0)}, originOfRearrangement());
}

void VOperandStack::saveUsersOf(Register place, std::size_t exceptDepth)
{
    for (std::size_t depth = 0; depth < std::min(size(), window); ++depth) {
        if (depth != exceptDepth && !at(depth).isConstant && at(depth).value == place)
            moveHome(depth, depth + 1);
    }
}

void VOperandStack::moveHome(std::size_t first, std::size_t end)
{
    // From the top down, since an operand that is away from home is never above its home.
    for (std::size_t depth = first; depth < end; ++depth) {
        const VOperand operand = at(depth);
        if (!operand.isConstant && operand.value == homeOf(depth))
            continue;
        emitMove(homeOf(depth), operand);
        update(depth, {operand.type, false, homeOf(depth)});
    }
}

void VOperandStack::emitMove(Register destination, const VOperand& source)
{
    if (source.isConstant)
        code_.emit({handlers::moveConstant, destination, 0, source.value}, originOfRearrangement());
    else
        code_.emit({handlers::move, destination, static_cast<Register>(source.value)}, originOfRearrangement());
}

void VOperandStack::insert(std::size_t count, const VOperand& operand)
{
    operands_.insert(operands_.end() - static_cast<std::ptrdiff_t>(count), operand);
    // The insertion has shifted the indices above, so this repeated write is there to cut back the
    // reference lists.
    update(count, operand);
    noteDepth();

    // The value that was computed last can simply be computed into its new home.
    std::size_t depth = 0;
    // This must come before any move is emitted, since only the latest instruction can be
    // redirected. The operands passed over are constants or locals, so none of them occupies the
    // home that is taken here.
    while (depth < count && !isInTemporary(at(depth)))
        ++depth;
    if (depth < count && code_.hasJustProduced(static_cast<Register>(at(depth).value))) {
        code_.redirectResult(homeOf(depth));
        update(depth, {at(depth).type, false, homeOf(depth)});
    }
    // With a count of 2, operands in homes 3 and 4 now belong in 4 and 5. The upper one leaves
    // first, or the lower one would overwrite it.
    moveHome(0, count);
    if (size() > window)
        moveHome(window, window + 1);
}

} // namespace velt
