/*
 * Emits a try statement as its try block, its catch blocks and its finally block in a row, and
 * records the range of each in a handler map. The constructor fixes the operand order that the
 * other methods count on: try block first, catch blocks in clause order, finally block last. When
 * a jump leaves a guarded block and there is a finally block, a detour leads the jump through that
 * block first. The detour's hidden variables are created with the node, because the frame must be
 * laid out before any code is emitted.
 */
#include "backend/VExceptionHandler.h"

namespace velt {
namespace {

// Each statement has hidden variables of its own, so a `return` in a finally block that is given up again can't
// disturb the one that is waiting for that block to end.
Detour makeDetour(Exits exits)
{
    VLocalTable& locals = *compileState.currentLocalScope;
    const VType& returnType = compileState.currentCompileMethod->type();
    Detour detour{exits, &locals.addHiddenLocal(makeType(coreClasses::byteId)), nullptr};
    // A result needs keeping only when a return may leave the guarded blocks and the method has a
    // value to return.
    if (exits[EXIT_RETURN] && !returnType.isVoid())
        detour.result = &locals.addHiddenLocal(returnType.clone());
    return detour;
}

u32 lastOffsetOf(const CodeBuilder& code)
{
    // Block ranges include their last byte: 12 bytes of code give 11. The test for zero keeps the
    // unsigned subtraction from wrapping.
    return code.size() == 0 ? 0 : code.size() - 1;
}

} // namespace

VExceptionHandler::VExceptionHandler(SourcePosition source, ExpressionPtr tryBlock,
                                     std::vector<CatchClause> catchClauses, ExpressionPtr finallyBlock)
    : Cloneable(source)
{
    alwaysReturns_ = tryBlock->alwaysReturns() || (finallyBlock && finallyBlock->alwaysReturns());
    addOperand(std::move(tryBlock));
    for (CatchClause& clause : catchClauses) {
        caughtVariables_.push_back(clause.variable);
        addOperand(std::move(clause.block));
    }
    if (!finallyBlock)
        return;
    // At this point exits_ covers the try and catch blocks only. Adding the finally block first
    // would count its own jumps too and could create a detour for them.
    if (exits_.any())
        detour_ = makeDetour(exits_);
    addOperand(std::move(finallyBlock));
}

bool VExceptionHandler::emit(CodeBuilder& code) const
{
    // The map is held by pointer, so this reference stays good even if the list of maps grows.
    VExHandlerMap& map = *code.handlerMaps()->emplace_back(std::make_unique<VExHandlerMap>());
    if (!detour_)
        return emitGuardedBlocks(map, code) && (!hasFinallyBlock() || emitFinallyBlock(map, code));

    code.emitDetourStart(*detour_);
    {
        // Covers the guarded blocks only and ends before the finally block is emitted, so jumps
        // inside that block are not sent back to its start. The patch uses the current size, which
        // is where the finally block begins.
        const ExitScope exits(code, *detour_);
        if (!emitGuardedBlocks(map, code))
            return false;
        exits.patch(code.size());
    }
    if (!emitFinallyBlock(map, code))
        return false;
    code.emitDetourEnd(*detour_);
    return true;
}

bool VExceptionHandler::emitBlock(std::size_t index, VExHandlerMapBlockBase& block, CodeBuilder& code) const
{
    // Try statements inside this block add their maps to the block's own list, not to the one that
    // holds this statement's map.
    const ScopedValue nesting(code.handlerMaps(), &block.nested);
    block.startIndex = code.size();
    return operand(index).generateCode(code);
}

// The try block's OP_LEAVE lies outside its range, and that of a catch block inside. The last catch block needs none.
bool VExceptionHandler::emitGuardedBlocks(VExHandlerMap& map, CodeBuilder& code) const
{
    if (!emitBlock(0, map.tryBlock, code))
        return false;
    map.tryBlock.endIndex = lastOffsetOf(code);
    if (detour_)
        code.emitGuardedBlockEnd(*detour_);
    std::vector<u32> leaves{code.emitJump(OP_LEAVE)};

    for (const VLocalVariable* variable : caughtVariables_) {
        VExHandlerMapBlockCatch& block = map.catchBlocks.emplace_back();
        block.argClassId = variable->type->classId();
        block.argFrameIndex = variable->frameIndex;
        // The new entry is already counted, so the size is the operand's index: the first catch
        // block gives 1, just after the try block at 0.
        if (!emitBlock(map.catchBlocks.size(), block, code))
            return false;
        if (detour_)
            code.emitGuardedBlockEnd(*detour_);
        if (variable != caughtVariables_.back())
            leaves.push_back(code.emitJump(OP_LEAVE));
        block.endIndex = lastOffsetOf(code);
    }
    // All the leaves land behind the last guarded block, which is the start of the finally block
    // if there is one.
    for (const u32 leave : leaves)
        code.landJump(leave);
    return true;
}

bool VExceptionHandler::emitFinallyBlock(VExHandlerMap& map, CodeBuilder& code) const
{
    map.finallyBlock = std::make_unique<VExHandlerMapBlockFinally>();
    if (!emitBlock(operands_.size() - 1, *map.finallyBlock, code))
        return false;
    // Emitted before the end is taken, so the instruction belongs to the block's range.
    code.emit(OP_END_FINALLY);
    map.finallyBlock->endIndex = lastOffsetOf(code);
    return true;
}

std::u16string_view VExceptionHandler::operandLabel(std::size_t index) const
{
    if (index == 0)
        return u"try block: ";
    // With two catch clauses, indexes 1 and 2 are catch blocks and 3 is the finally block.
    return index <= caughtVariables_.size() ? u"catch block: " : u"finally block: ";
}

} // namespace velt
