/*
 * Generates branches and loops from conditional and unconditional jumps. Forward jumps are emitted
 * first and landed when their target is reached; backward ones are aimed at a saved start
 * position. Each loop keeps a scope for `break` open over all its parts and patches it at the very
 * end, while generateBody opens a scope for `continue` around the body alone.
 */
#include "backend/ControlFlow.h"

#include "backend/Generation.h"

namespace velt {
namespace {

/// A loop's body, whose `continue` statements go to `next`, or else to the code that follows the body.
bool generateBody(const VExpression& body, CodeBuilder& code, std::optional<u32> next = std::nullopt)
{
    // The scope ends with this function, so a `continue` in code generated afterwards, such as a
    // `for` increment, goes to an enclosing loop.
    const ExitScope continues(code, EXIT_CONTINUE);
    if (!generateStatement(body, code))
        return false;
    continues.patch(next.value_or(code.size()));
    return true;
}

} // namespace

VIf::VIf(SourcePosition source, ExpressionPtr condition, ExpressionPtr ifTrue, ExpressionPtr ifFalse)
    : Cloneable(source)
{
    // Both branches have to return, so an `if` without an `else` never counts. The pointers are
    // read here because they are moved from below.
    alwaysReturns_ = ifTrue->alwaysReturns() && ifFalse && ifFalse->alwaysReturns();
    addOperand(std::move(condition));
    addOperand(std::move(ifTrue));
    if (ifFalse)
        addOperand(std::move(ifFalse));
}

bool VIf::emit(CodeBuilder& code) const
{
    if (!operand(Condition).generateCode(code))
        return false;
    u32 toEnd = code.emitJump(OP_JUMP_IF_FALSE);
    if (!generateStatement(operand(IfTrue), code))
        return false;
    if (operands_.size() > IfFalse) {
        // The jump that skips the `else` part is emitted before the failed condition's jump is
        // landed, so the latter lands behind it, on the first instruction of the `else` part. From
        // here on toEnd is the new jump.
        const u32 toElse = std::exchange(toEnd, code.emitJump(OP_JUMP));
        code.landJump(toElse);
        if (!generateStatement(operand(IfFalse), code))
            return false;
    }
    code.landJump(toEnd);
    return true;
}

std::u16string_view VIf::operandLabel(std::size_t index) const
{
    return std::array{u"", u"if_true: ", u"if_false: "}[index];
}

VWhile::VWhile(SourcePosition source, ExpressionPtr condition, ExpressionPtr body) : Cloneable(source)
{
    addOperand(std::move(condition));
    addOperand(std::move(body));
    // The exits are cleared after the operands are added, as this loop itself takes them. A
    // `return` inside still counts as an exit.
    exits_.reset(EXIT_BREAK).reset(EXIT_CONTINUE);
}

bool VWhile::emit(CodeBuilder& code) const
{
    const ExitScope breaks(code, EXIT_BREAK);
    const u32 start = code.size();
    if (!operand(Condition).generateCode(code))
        return false;
    const u32 toEnd = code.emitJump(OP_JUMP_IF_FALSE);
    if (!generateBody(operand(Body), code, start))
        return false;
    code.aimJump(code.emitJump(OP_JUMP), start);
    code.landJump(toEnd);
    breaks.patch(code.size());
    return true;
}

VDoWhile::VDoWhile(SourcePosition source, ExpressionPtr body, ExpressionPtr condition) : Cloneable(source)
{
    // The body runs at least once, so its returning settles the matter for the loop. VWhile makes
    // no such claim, as its body may not run at all.
    alwaysReturns_ = body->alwaysReturns();
    addOperand(std::move(body));
    addOperand(std::move(condition));
    exits_.reset(EXIT_BREAK).reset(EXIT_CONTINUE);
}

bool VDoWhile::emit(CodeBuilder& code) const
{
    const ExitScope breaks(code, EXIT_BREAK);
    const u32 start = code.size();
    // No target is passed, so `continue` lands right behind the body, on the condition.
    if (!generateBody(operand(Body), code) || !operand(Condition).generateCode(code))
        return false;
    code.aimJump(code.emitJump(OP_JUMP_IF_TRUE), start);
    breaks.patch(code.size());
    return true;
}

VFor::VFor(SourcePosition source, ExpressionPtr initializer, ExpressionPtr whileCondition, ExpressionPtr incrementExp,
           ExpressionPtr containedExp)
    : Cloneable(source)
{
    addOperand(std::move(initializer));
    addOperand(std::move(whileCondition));
    addOperand(std::move(incrementExp));
    // This is read between the clauses and the body: a `continue` in a clause leaves this
    // statement and must stay recorded, while one in the body is taken here.
    const bool clauseContinues = exits_[EXIT_CONTINUE];
    addOperand(std::move(containedExp));
    exits_.reset(EXIT_BREAK).set(EXIT_CONTINUE, clauseContinues);
}

bool VFor::emit(CodeBuilder& code) const
{
    const ExitScope breaks(code, EXIT_BREAK);
    if (!generateStatement(operand(Initializer), code))
        return false;
    // The start lies behind the initializer, which therefore runs only once.
    const u32 start = code.size();
    if (!operand(WhileCondition).generateCode(code))
        return false;
    const u32 toEnd = code.emitJump(OP_JUMP_IF_FALSE);
    // With no target passed, `continue` lands on the increment and does not skip it.
    if (!generateBody(operand(ContainedExp), code) || !generateStatement(operand(IncrementExp), code))
        return false;
    code.aimJump(code.emitJump(OP_JUMP), start);
    code.landJump(toEnd);
    breaks.patch(code.size());
    return true;
}

std::u16string_view VFor::operandLabel(std::size_t index) const
{
    return std::array{u"initializer: ", u"whileCondition: ", u"incrementExp: ", u"containedExp: "}[index];
}

} // namespace velt
