/*
 * Checks and emits parentheses, null tests, object casts, type constants and the self reference.
 * An operand is resolved as part of resolving its node, and its code comes before the node's own
 * instruction; parentheses add no instruction. The null test also sets a flag in the shared
 * compile state that loosens overload resolution beneath it, and the self reference takes its type
 * from the class held in that state.
 */
#include "backend/Values.h"

#include "backend/CodeBuilder.h"
#include "backend/Literals.h"

namespace velt {

ExpressionPtr VParentheses::create(SourcePosition source, ExpressionPtr inner)
{
    if (inner->chosenType().isVoid())
        return reportExpressionError(u"ENCLOSED EXPRESSION HAS AN ILLEGAL VOID TYPE", *inner);
    return std::make_unique<VParentheses>(source, std::move(inner));
}

VParentheses::VParentheses(SourcePosition source, ExpressionPtr inner) : Cloneable(source, inner->candidateTypes())
{
    addOperand(std::move(inner));
}

// An assignment inside may choose the type of its target, which is one of its candidates only from then on.
bool VParentheses::resolve(const VTypeList* acceptable)
{
    if (!inner().resolveType(acceptable))
        return false;
    if (!candidateTypes_.contains(inner().chosenType()))
        candidateTypes_.add(inner().chosenType().clone());
    return chooseType(inner().chosenType());
}

// Without its parentheses, a literal takes part in the folding of the operator around it.
ExpressionPtr VParentheses::fold()
{
    return dynamic_cast<const VLiteralExpInteger*>(&inner()) ? inner().clone() : nullptr;
}

VNullTest::VNullTest(SourcePosition source, ExpressionPtr operand, VOpcode test)
    : VExpression(source, makeType(coreClasses::boolId)), test_(test)
{
    addOperand(std::move(operand));
}

bool VNullTest::resolve(const VTypeList* acceptable)
{
    if (!VExpression::resolve(acceptable))
        return false;
    // While the flag is set, VMethodList::isAmbiguous() gives false, so a call whose overloads are
    // not narrowed to one can still be tested. The node itself is resolved before, outside the
    // flag.
    const ScopedValue inNullTest(compileState.isInNullTest, true);
    VExpression& tested = operand(0);
    // The operand may take any type, but a void one passes only as the null literal.
    return tested.resolveType(nullptr) && (!tested.chosenType().isVoid() || isNullLiteral(tested));
}

bool VNullTest::emit(CodeBuilder& code) const
{
    if (!operand(0).generateCode(code))
        return false;
    code.emit(test_);
    return true;
}

VCastObjectExp::VCastObjectExp(SourcePosition source, u32 targetClassId, ExpressionPtr operand)
    : Cloneable(source, makeType(targetClassId))
{
    addOperand(std::move(operand));
}

bool VCastObjectExp::resolve(const VTypeList* acceptable)
{
    const u32 targetClassId = chosenType().classId();
    // The second test dereferences the list, so a null one has to pass the first.
    if (!isExactlyAcceptable(chosenType(), acceptable) && !acceptable->containsClassOrAncestor(targetClassId))
        return reportExpressionError(u"CAST TYPE MISMATCH ERROR", *this);

    // An assignment to a variable of an interface offers both that interface and its value's class.
    VExpression& object = operand(0);
    const VTypeList classes = withoutInterfaces(object.candidateTypes());
    // If the candidates are an interface Shape and a class Circle, the operand must resolve to
    // Circle. With only classes or only interfaces there is nothing to force, and it resolves
    // freely.
    const bool offersBoth = !classes.empty() && classes.size() < object.candidateTypes().size();
    if (!object.resolveType(offersBoth ? &classes : nullptr))
        return reportExpressionError(u"TYPE MISMATCH ENCOUNTERED WITHIN EXPRESSION TO CAST", object);
    // Only a step down the tree passes; a cast to a parent or a sibling class is refused here.
    if (!VClassRegistry::isSubclassOf(targetClassId, object.chosenType().classId()))
        return reportExpressionError(u"EXPRESSION TO CAST MUST BE A PARENT CLASS OF THE CAST TYPE", object);
    return true;
}

bool VCastObjectExp::emit(CodeBuilder& code) const
{
    if (!operand(0).generateCode(code))
        return false;
    code.emit(OP_CAST_REF, chosenType().classId());
    return true;
}

VTypeOf::VTypeOf(SourcePosition source, u32 targetClassId)
    : Cloneable(source, makeType(coreClasses::typeId)), targetClassId_(targetClassId)
{
}

bool VTypeOf::emit(CodeBuilder& code) const
{
    // Records where the instruction begins, so it must run before emit() moves the end of the
    // code.
    code.method().typeConstants.push_back(code.size());
    code.emit(OP_PUSH_U32, targetClassId_);
    return true;
}

VThis::VThis(SourcePosition source) : Cloneable(source, makeType(compileState.currentCompileClass->classId())) {}

bool VThis::emit(CodeBuilder& code) const
{
    code.emit(OP_PUSH_SELF);
    return true;
}

} // namespace velt
