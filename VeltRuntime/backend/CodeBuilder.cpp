/*
 * Appends instructions to a byte vector and fills in jump distances once their targets are known.
 * Leaving a loop, switch or method goes through the innermost ExitScope for that kind of exit,
 * which collects the jump until patch aims it. If that scope has a detour, the exit first saves
 * its result and route, and emitDetourEnd later tests the route and issues the same exit again.
 */
#include "backend/CodeBuilder.h"

#include <bit>

namespace velt {
namespace {

constexpr SizedOpcodes loadLocal{{OP_LOAD_LOCAL_8, OP_LOAD_LOCAL_16, OP_LOAD_LOCAL_32, OP_LOAD_LOCAL_64},
                                 OP_LOAD_LOCAL_REF};
constexpr SizedOpcodes storeLocal{{OP_STORE_LOCAL_8, OP_STORE_LOCAL_16, OP_STORE_LOCAL_32, OP_STORE_LOCAL_64},
                                  OP_STORE_LOCAL_REF};
constexpr SizedOpcodes returnValue{{OP_RETURN_8, OP_RETURN_16, OP_RETURN_32, OP_RETURN_64}, OP_RETURN_REF};

// One opcode byte and a 32-bit operand, five bytes in all.
constexpr u32 jumpLength = 1 + sizeof(u32);

// What a detour's route holds: that the finally block was reached without a jump, or by which.
constexpr u8 noRoute = 0;

// Adding one keeps 0 free for noRoute.
constexpr u8 routeOf(Exit exit)
{
    return static_cast<u8>(exit + 1);
}

} // namespace

VOpcode SizedOpcodes::forType(const VType& type) const
{
    if (type.storageKind() == VStorageKind::Reference)
        return reference;
    // Sizes 1, 2, 4 and 8 give indexes 0 to 3, so a 4-byte value takes the 32-bit opcode. A size
    // of 0 would index past the array, which is why emitReturn tests for void first.
    return primitive[std::countr_zero(type.getValueSize())];
}

void CodeBuilder::emitConstant(const VType& type, u64 bits)
{
    // The casts matter: emit writes each operand in the width of its type, which has to match the
    // opcode.
    switch (type.getValueSize()) {
    case sizeof(u8):
        return emit(OP_PUSH_U8, static_cast<u8>(bits));
    case sizeof(u16):
        return emit(OP_PUSH_U16, static_cast<u16>(bits));
    case sizeof(u32):
        return emit(OP_PUSH_U32, static_cast<u32>(bits));
    default:
        return emit(OP_PUSH_U64, bits);
    }
}

void CodeBuilder::emitLoad(const VLocalVariable& local)
{
    emit(loadLocal.forType(*local.type), local.frameIndex);
}

void CodeBuilder::emitStore(const VLocalVariable& local)
{
    emit(storeLocal.forType(*local.type), local.frameIndex);
}

void CodeBuilder::emitOperator(const VMethodAbstract& method, VOpcode nativeCall)
{
    const auto* instruction = dynamic_cast<const VMethodOpcode*>(&method);
    if (!instruction)
        return emit(nativeCall, method.index());
    emit(instruction->opcode());
    if (const std::optional<u8> secondByte = instruction->secondByte())
        append(*secondByte);
}

u32 CodeBuilder::emitJump(VOpcode jump)
{
    emit(jump, u32{0});
    return size() - jumpLength;
}

void CodeBuilder::aimJump(u32 jump, u32 target)
{
    // OP_LEAVE counts from the start of the code, the other jumps from their own end.
    const u32 origin = code_[jump] == OP_LEAVE ? 0 : jump + jumpLength;
    // A jump at 10 aimed at 40 stores 40 - 15 = 25, while OP_LEAVE stores 40. A backward distance
    // wraps in 32 bits: from 10 to 0 it has the bits of -15.
    store(&code_[jump + 1], target - origin);
}

void CodeBuilder::emitReturn()
{
    if (!method_.type().isVoid())
        emit(returnValue.forType(method_.type()));
    else
        emit(method_.isConstructor() ? OP_RETURN_SELF : OP_RETURN_VOID);
}

void CodeBuilder::emitRoute(const Detour& detour, u8 route)
{
    emit(OP_PUSH_U8, route);
    emitStore(*detour.route);
    emit(OP_CLEAR_STACK);
}

void CodeBuilder::emitExit(Exit exit)
{
    ExitScope* scope = exitScopes_[exit];
    // Only a return can be without a scope, since `break` and `continue` are refused outside theirs.
    if (!scope)
        return emitReturn();
    if (const Detour* detour = scope->detour_) {
        // The result must be saved before emitRoute, which pushes the route on top of it and then
        // clears the stack.
        if (exit == EXIT_RETURN && detour->result)
            emitStore(*detour->result);
        emitRoute(*detour, routeOf(exit));
    }
    scope->jumps_.push_back(emitJump(scope->detour_ ? OP_LEAVE : OP_JUMP));
}

void CodeBuilder::emitDetourStart(const Detour& detour)
{
    emitRoute(detour, noRoute);
}

// The operand stack is empty at the end of a block.
void CodeBuilder::emitGuardedBlockEnd(const Detour& detour)
{
    emit(OP_PUSH_U8, noRoute);
    emitStore(*detour.route);
}

void CodeBuilder::emitDetourEnd(const Detour& detour)
{
    for (const Exit exit : allExits) {
        if (!detour.exits[exit])
            continue;
        emitLoad(*detour.route);
        emit(OP_PUSH_U8, routeOf(exit));
        emit(OP_EQ_BYTE);
        const u32 otherRoute = emitJump(OP_JUMP_IF_FALSE);
        if (exit == EXIT_RETURN && detour.result)
            emitLoad(*detour.result);
        // The guarded blocks' ExitScope must be gone by now, or this exit would lead back to the
        // same finally block. With it gone, the exit reaches the next enclosing scope, which may
        // have a detour of its own.
        emitExit(exit);
        landJump(otherRoute);
    }
}

ExitScope::ExitScope(CodeBuilder& code, Exits exits, const Detour* detour)
    : code_(code), outer_(code.exitScopes_), detour_(detour)
{
    // The destructor puts the whole saved array back, so scopes must end in the reverse order of
    // their creation.
    for (const Exit exit : allExits) {
        if (exits[exit])
            code.exitScopes_[exit] = this;
    }
}

void ExitScope::patch(u32 target) const
{
    for (const u32 jump : jumps_)
        code_.aimJump(jump, target);
}

} // namespace velt
