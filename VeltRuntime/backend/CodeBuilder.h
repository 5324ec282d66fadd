// Builds the bytecode of one method: its instructions, the jumps between them, and the maps that go with them.
#pragma once

#include "backend/VExpression.h"
#include "backend/VLocalTable.h"

namespace velt {

/// The hidden variables with which a `break`, `continue` or `return` runs a finally block on its way. The jump notes
/// in `route` what it is and goes to the finally block; the code after that block reads the note and carries on.
struct Detour {
    Exits exits;
    const VLocalVariable* route;
    /// Keeps the returned value meanwhile. Null when no value is returned.
    const VLocalVariable* result;
};

/// The instructions that do one thing to values of each width, and to references.
struct SizedOpcodes {
    VOpcode forType(const VType& type) const;

    std::array<VOpcode, 4> primitive;
    VOpcode reference;
};

class CodeBuilder {
public:
    explicit CodeBuilder(VMethodBytecode& method) : method_(method), handlerMaps_(&method.handlerMaps) {}

    VMethodBytecode& method() const { return method_; }
    u32 size() const { return static_cast<u32>(code_.size()); }
    void storeInMethod() { method_.setBytecode(std::move(code_)); }

    /// Each operand is written in the width of its C++ type.
    template <class... Operands>
    void emit(VOpcode opcode, Operands... operands)
    {
        code_.push_back(opcode);
        (append(operands), ...);
    }

    /// Pushes the low bits, as many as the primitive has.
    void emitConstant(const VType& type, u64 bits);
    void emitLoad(const VLocalVariable& local);
    void emitStore(const VLocalVariable& local);
    /// The instruction of a primitive's operator, or else `nativeCall` of the method.
    void emitOperator(const VMethodAbstract& method, VOpcode nativeCall);

    /// Gives the jump's position, by which it is aimed later.
    u32 emitJump(VOpcode jump);
    void aimJump(u32 jump, u32 target);
    void landJump(u32 jump) { aimJump(jump, size()); }

    /// Leaves the enclosing loop, switch or method. A returned value is on the stack, in the method's return type.
    void emitExit(Exit exit);
    /// Before the try block: forgets the route of an earlier pass, which may never have reached its end.
    void emitDetourStart(const Detour& detour);
    /// Where the try block or a catch block runs to its end, which reaches the finally block by no jump. A jump out
    /// of a finally block nested in them may have noted its route and then given way to the exception for which that
    /// block ran, and a catch block inside the statement may have taken that exception.
    void emitGuardedBlockEnd(const Detour& detour);
    /// After the finally block: carries on with the jump that led there, if one did.
    void emitDetourEnd(const Detour& detour);

    /// Where a try statement that is being generated files its map.
    VExHandlerMaps*& handlerMaps() { return handlerMaps_; }

private:
    friend class ExitScope;

    template <class T>
    void append(T operand)
    {
        code_.resize(code_.size() + sizeof operand);
        store(&code_[code_.size() - sizeof operand], operand);
    }

    void emitReturn();
    void emitRoute(const Detour& detour, u8 route);

    VMethodBytecode& method_;
    CodeVector code_;
    VExHandlerMaps* handlerMaps_;
    /// The innermost statement that takes each kind of exit.
    std::array<class ExitScope*, allExits.size()> exitScopes_{};
};

/// Collects the jumps of some kinds of exit from the code that is generated while it lives.
class ExitScope {
public:
    ExitScope(CodeBuilder& code, Exit exit) : ExitScope(code, Exits().set(exit), nullptr) {}
    /// For the blocks that a finally block guards.
    ExitScope(CodeBuilder& code, const Detour& detour) : ExitScope(code, detour.exits, &detour) {}
    ExitScope(const ExitScope&) = delete;
    ~ExitScope() { code_.exitScopes_ = outer_; }

    /// Aims the jumps collected so far.
    void patch(u32 target) const;

private:
    friend class CodeBuilder;

    ExitScope(CodeBuilder& code, Exits exits, const Detour* detour);

    CodeBuilder& code_;
    std::array<ExitScope*, allExits.size()> outer_;
    const Detour* detour_;
    std::vector<u32> jumps_;
};

} // namespace velt
