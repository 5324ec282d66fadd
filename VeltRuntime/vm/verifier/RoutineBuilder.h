// Collects the instructions of a routine, and links its jumps.
#pragma once

#include "vm/interpreter/Arithmetic.h"
#include "vm/verifier/Listing.h"

namespace velt {

class RoutineBuilder {
public:
    /// Discards the routine's earlier instructions.
    RoutineBuilder(Routine& routine, Label labelCount);

    void emit(const Instruction& instruction, const InstructionOrigin& origin);

    /// The same for an instruction that does nothing but write register `a`. Until the next one comes, its result can
    /// still be sent elsewhere; and, when it is a test, be made to decide a jump.
    void emitProducer(const Instruction& instruction, const InstructionOrigin& origin, const BranchHandlers& branch);
    bool hasJustProduced(Register place) const { return isLastOpen_ && routine_.instructions.back().a == place; }
    bool hasJustTested(Register place) const { return hasJustProduced(place) && links_.back().branch[0]; }
    void redirectResult(Register place) { routine_.instructions.back().a = place; }
    void branchOnResult(bool jumpsWhen, Label target);
    void closeLast() { isLastOpen_ = false; }

    /// A label for code that has no place in the bytecode.
    Label addLabel();
    void placeLabel(Label label);
    void emitJump(Label target, const InstructionOrigin& origin);
    /// The table holds labels until `link`.
    void emitSwitch(Handler handler, Register key, std::unique_ptr<SwitchTable> table, const InstructionOrigin& origin);

    /// Turns labels into distances, and those of the exception routes into positions.
    void link();

private:
    static constexpr u32 none = ~u32{0};

    struct Link {
        Label target = none;
        BranchHandlers branch{};
        bool jumpsWhen = false;
        SwitchTable* table = nullptr;
    };

    u32 size() const { return static_cast<u32>(links_.size()); }
    bool repeatLoopTest(Label head);
    u32 distance(u32 from, Label target) const;

    Routine& routine_;
    std::vector<Link> links_;
    std::vector<u32> positions_;
    bool isLastOpen_ = false;
    /// From a jump to the label that must follow it.
    bool endsInJump_ = false;
};

} // namespace velt
