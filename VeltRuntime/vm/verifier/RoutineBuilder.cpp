/*
 * Appends translated instructions to a routine while its jumps still name labels, then turns the
 * labels into distances in one last pass. Instructions, origins and links grow and shrink
 * together, so one index serves all three. A producer stays open until the next instruction or
 * label, and only while it is open can its result be redirected or made to decide a jump. Labels
 * must be placed before `link` runs.
 */
#include "vm/verifier/RoutineBuilder.h"

#include "vm/interpreter/Control.h"
#include "vm/interpreter/Fusion.h"

#include <utility>

namespace velt {

RoutineBuilder::RoutineBuilder(Routine& routine, Label labelCount) : routine_(routine), positions_(labelCount, none)
{
    routine.instructions.clear();
    routine.origins.clear();
    routine.switchTables.clear();
    routine.callSites.clear();
}

void RoutineBuilder::emit(const Instruction& instruction, const InstructionOrigin& origin)
{
    routine_.instructions.push_back(instruction);
    routine_.origins.push_back(origin);
    links_.emplace_back();
    closeLast();
}

void RoutineBuilder::emitProducer(const Instruction& instruction, const InstructionOrigin& origin,
                                  const BranchHandlers& branch)
{
    emit(instruction, origin);
    links_.back().branch = branch;
    isLastOpen_ = true;
}

void RoutineBuilder::branchOnResult(bool jumpsWhen, Label target)
{
    // Needs an open producer with branch handlers, as `hasJustTested` tells. The test no longer
    // writes its register: `link` overwrites `a` with the distance.
    Link& link = links_.back();
    link.target = target;
    link.jumpsWhen = jumpsWhen;
    routine_.instructions.back().handler = link.branch[jumpsWhen];
    closeLast();
}

Label RoutineBuilder::addLabel()
{
    positions_.push_back(none);
    return static_cast<Label>(positions_.size() - 1);
}

void RoutineBuilder::placeLabel(Label label)
{
    // A loop with a repeated test ends in a jump to the instruction after it.
    if (std::exchange(endsInJump_, false) && links_.back().target == label) {
        routine_.instructions.pop_back();
        routine_.origins.pop_back();
        links_.pop_back();
    }
    positions_[label] = size();
    // Control may arrive at a label without having run the instruction before it, so that result
    // can no longer be changed.
    closeLast();
}

void RoutineBuilder::emitJump(Label target, const InstructionOrigin& origin)
{
    const bool isLoop = positions_[target] != none && repeatLoopTest(target);
    // The label that `repeatLoopTest` added is the last one, so the index before its position is
    // the original test. Falling through the copy means that the original would have jumped, so
    // this jump takes over its target.
    const Label next = isLoop ? links_[positions_.back() - 1].target : target;
    emit({handlers::jump}, origin);
    links_.back().target = next;
    endsInJump_ = true;
}

/// A loop tests at its head and jumps back at its end. With a copy of the test at the end, a pass needs no jump. The
/// copy leads to a new label behind the original.
bool RoutineBuilder::repeatLoopTest(Label head)
{
    constexpr u32 longestTest = 8;
    const u32 first = positions_[head];
    const u32 end = std::min(size(), first + longestTest);
    u32 last = first;
    while (last < end && links_[last].target == none && !links_[last].table)
        ++last;
    // A switch or a plain jump also stops the search, but has no branch handlers and isn't
    // repeated.
    if (last == end || !links_[last].branch[0])
        return false;

    for (u32 i = first; i <= last; ++i)
        emit(Instruction(routine_.instructions[i]), InstructionOrigin(routine_.origins[i]));
    links_.back().branch = links_[last].branch;
    const Label behindTest = addLabel();
    positions_[behindTest] = last + 1;
    // If the original jumps out on false, the copy jumps back on true, to the instruction after
    // the original.
    branchOnResult(!links_[last].jumpsWhen, behindTest);
    return true;
}

void RoutineBuilder::emitSwitch(Handler handler, Register key, std::unique_ptr<SwitchTable> table,
                                const InstructionOrigin& origin)
{
    emit({handler, 0, key, bitsOf(table.get())}, origin);
    // The instruction already holds the table's address, which stays the same when ownership moves
    // to the routine.
    links_.back().table = routine_.switchTables.emplace_back(std::move(table)).get();
}

void RoutineBuilder::link()
{
    for (u32 i = 0; i < size(); ++i) {
        if (links_[i].target != none)
            routine_.instructions[i].a = distance(i, links_[i].target);
        // Each label in the table is overwritten by its distance, so a second run would take
        // distances for labels.
        if (SwitchTable* table = links_[i].table)
            table->forEachTarget([&](u32& target) { target = distance(i, target); });
    }
    for (ExceptionRoute& route : routine_.exceptionRoutes)
        route.targetInstruction = positions_[route.targetInstruction];
    fuseInstructions(routine_.instructions);
}

u32 RoutineBuilder::distance(u32 from, Label target) const
{
    // A jump that lands on a forward jump goes straight on. Backward jumps stay, since a switch doesn't poll.
    constexpr int mostShortcuts = 4;
    u32 position = positions_[target];
    for (int i = 0; i < mostShortcuts && routine_.instructions[position].handler == handlers::jump; ++i)
        position = std::max(position, positions_[links_[position].target]);
    // Going from 10 back to 4 gives -6 instructions, which wraps around in the unsigned result.
    return (position - from) * static_cast<u32>(sizeof(Instruction));
}

} // namespace velt
