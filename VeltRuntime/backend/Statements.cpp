/*
 * Turns blocks, declarations, jumps, returns and throws into bytecode. While the tree is built,
 * each node gathers its operands and learns from them which jumps leave it; the emit methods later
 * only read that tree. A failed emit stops the enclosing ones, so compileMethodBody stores code in
 * the method only when the whole body succeeded.
 */
#include "backend/Statements.h"

#include "backend/Generation.h"
#include "velt/Text.h"

namespace velt {

void VBlock::append(ExpressionPtr statement)
{
    // One statement that always returns is enough for the whole block. The flag must be read
    // before the move below empties the pointer.
    alwaysReturns_ |= statement->alwaysReturns();
    addOperand(std::move(statement));
}

bool VBlock::emit(CodeBuilder& code) const
{
    for (const ExpressionPtr& statement : operands()) {
        if (!generateStatement(*statement, code))
            return false;
    }
    return true;
}

bool VBlock::compileMethodBody(VMethodBytecode& method) const
{
    CodeBuilder code(method);
    if (!generateCode(code))
        return false;
    if (method.isConstructor())
        code.emit(OP_RETURN_SELF);
    code.storeInMethod();
    return true;
}

void VDeclaration::addMember(const VLocalVariable& local, ExpressionPtr initializer)
{
    // The size is taken before the operand is added, so it is the place that the initializer is
    // about to get.
    members_.push_back({&local, initializer ? std::optional(operands_.size()) : std::nullopt});
    if (initializer)
        addOperand(std::move(initializer));
}

bool VDeclaration::emit(CodeBuilder& code) const
{
    for (const VDeclarationMember& member : members_) {
        if (!member.initializer)
            continue;
        // For `a = 1, b, c = 2` the initializers are operands 0 and 1, so only c's code starts
        // with a clear, and b is skipped.
        if (*member.initializer > 0)
            code.emit(OP_CLEAR_STACK);
        if (!generateAs(operand(*member.initializer), member.local->type->classId(), code))
            return false;
        code.emitStore(*member.local);
    }
    return true;
}

std::u16string VDeclaration::heading() const
{
    std::u16string text = u"VDeclaration: ";
    for (const VDeclarationMember& member : members_) {
        const VLocalVariable& local = *member.local;
        text += concatStrings(u"VDeclarationMember: ", placeText(local.frameIndex), local.name, u", ");
    }
    text += u"initializers:";
    // Lists places among the members, not the operands: `a = 1, b, c = 2` gives 0 and 2.
    for (std::size_t index = 0; index < members_.size(); ++index) {
        if (members_[index].initializer)
            text += u' ' + decimalText(index);
    }
    return text;
}

VJump::VJump(SourcePosition source, Exit exit) : VExpression(source), exit_(exit)
{
    exits_.set(exit);
}

bool VJump::emit(CodeBuilder& code) const
{
    code.emitExit(exit_);
    return true;
}

VReturn::VReturn(SourcePosition source, ExpressionPtr value) : Cloneable(source)
{
    if (value)
        addOperand(std::move(value));
    exits_.set(EXIT_RETURN);
    alwaysReturns_ = true;
}

bool VReturn::emit(CodeBuilder& code) const
{
    if (!operands_.empty() && !generateAs(operand(0), code.method().type().classId(), code))
        return false;
    code.emitExit(EXIT_RETURN);
    return true;
}

VThrow::VThrow(SourcePosition source, ExpressionPtr exception) : Cloneable(source)
{
    addOperand(std::move(exception));
    // Sets no exit, since a throw is not a jump; by itself it gives an enclosing try statement no
    // detour.
    alwaysReturns_ = true;
}

bool VThrow::emit(CodeBuilder& code) const
{
    if (!operand(0).generateCode(code))
        return false;
    code.emit(OP_THROW);
    return true;
}

} // namespace velt
