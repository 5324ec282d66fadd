#include "backend/Operators.h"

#include "backend/ConstantFolding.h"
#include "backend/Generation.h"
#include "velt/Text.h"

#include <bit>

namespace velt {
namespace {

std::u16string methodNameOf(std::u16string_view operatorText)
{
    return concatStrings(u"operator", operatorText);
}

VMethodList findBinaryOperators(const VTypeList& leftTypes, std::u16string_view operatorText, const VExpression& right)
{
    VMethodList methods;
    methods.mergeUnique(
        VClassRegistry::findBinaryOperatorMethods(leftTypes, methodNameOf(operatorText), callArgumentOf(right)));
    return methods;
}

bool isIncrementOrDecrement(std::u16string_view methodName)
{
    return methodName == u"operator++" || methodName == u"operator--";
}

/// Narrows the list only if some method is left.
template <class Predicate>
void prefer(VMethodList& methods, Predicate isPreferred)
{
    VMethodList preferred = methods;
    if (preferred.keepIf(isPreferred))
        methods = std::move(preferred);
}

u32 rightClassOf(const VMethodAbstract& binaryOperator)
{
    return binaryOperator.parameters()[0].type->classId();
}

} // namespace

VOperatorBinary::VOperatorBinary(SourcePosition source, ExpressionPtr left, ExpressionPtr right,
                                 const VMethodList& methods)
    : VMethodChoice(source, methods)
{
    addOperand(std::move(left));
    addOperand(std::move(right));
}

VMethodList VOperatorBinary::resolveOperands(const VTypeList* acceptable)
{
    VMethodList methods = methods_;
    if (methods.keepReturning(acceptable) && methods.resolveReceiver(left()) && methods.resolveArgument(0, right()))
        return methods;
    return {};
}

bool VOperatorBinary::emit(CodeBuilder& code) const
{
    if (!generateAs(left(), method_->owner().classId(), code) || !generateAs(right(), rightClassOf(*method_), code))
        return false;
    code.emitOperator(*method_, OP_CALL_BINARY_OPERATOR);
    return true;
}

ExpressionPtr VOperatorBinaryCall::create(SourcePosition source, std::u16string_view operatorText, ExpressionPtr left,
                                          ExpressionPtr right)
{
    const VMethodList methods = findBinaryOperators(left->candidateTypes(), operatorText, *right);
    if (methods.empty())
        return nullptr;
    return std::make_unique<VOperatorBinaryCall>(source, operatorText, std::move(left), std::move(right), methods);
}

VOperatorBinaryCall::VOperatorBinaryCall(SourcePosition source, std::u16string_view operatorText, ExpressionPtr left,
                                         ExpressionPtr right, const VMethodList& methods)
    : Cloneable(source, std::move(left), std::move(right), methods), operatorText_(operatorText)
{
}

bool VOperatorBinaryCall::resolve(const VTypeList* acceptable)
{
    VMethodList methods = resolveOperands(acceptable);
    const u32 leftClassId = left().chosenType().classId();
    const u32 rightClassId = right().chosenType().classId();
    prefer(methods, [&](const VMethodAbstract& method) { return method.owner().classId() == leftClassId; });
    prefer(methods, [&](const VMethodAbstract& method) { return rightClassOf(method) == rightClassId; });
    return methods.size() == 1 && chooseMethod(methods.front());
}

ExpressionPtr VOperatorBinaryCall::fold()
{
    const auto* first = dynamic_cast<const VLiteralExpInteger*>(&left());
    const auto* second = dynamic_cast<const VLiteralExpInteger*>(&right());
    if (!first || !second)
        return nullptr;
    const std::optional<IntegerConstant> result = foldConstants(first->value(), operatorText_, second->value());
    return result ? std::make_unique<VLiteralExpInteger>(source(), *result) : nullptr;
}

ExpressionPtr VAssignSC::create(SourcePosition source, std::u16string_view operatorText, ExpressionPtr target,
                                ExpressionPtr value)
{
    VTypeList targetTypes = target->candidateTypes();
    if (!targetTypes.removeConst())
        return reportExpressionError(u"LEFT OPERAND HAS NO VALID TYPES TO ASSIGN TO", *target);
    operatorText.remove_suffix(1);
    VMethodList methods = findBinaryOperators(targetTypes, operatorText, *value);
    if (methods.empty())
        return reportExpressionError(u"OVERLOADED OPERATOR METHOD NOT FOUND", *target);
    if (!methods.keepReturning(&target->candidateTypes()))
        return reportExpressionError(u"ASSIGNMENT TYPES DO NOT MATCH", *target);
    return std::make_unique<VAssignSC>(source, std::move(target), std::move(value), methods);
}

bool VAssignSC::resolve(const VTypeList* acceptable)
{
    const VMethodList methods = resolveOperands(acceptable);
    return methods.size() == 1 && chooseMethod(methods.front()) && chosenType().isConvertibleTo(left().chosenType());
}

bool VAssignSC::emit(CodeBuilder& code) const
{
    if (!VOperatorBinary::emit(code))
        return false;
    emitImplicitConversion(code, chosenType().classId(), left().chosenType().classId());
    return left().generateStoreCode(code);
}

VOperatorUnary::VOperatorUnary(SourcePosition source, ExpressionPtr operand, const VMethodList& methods)
    : VMethodChoice(source, methods)
{
    addOperand(std::move(operand));
}

VMethodList VOperatorUnary::findMethods(SourcePosition source, std::u16string_view operatorText,
                                        const VExpression& operand)
{
    const std::u16string name = methodNameOf(operatorText);
    VTypeList types = operand.candidateTypes();
    if (isIncrementOrDecrement(name) && !types.removeConst()) {
        reportExpressionError(u"UNABLE TO INCREMENT OR DECREMENT A CONSTANT TYPE", operand);
        return {};
    }
    VMethodList methods = VClassRegistry::findUnaryOperatorMethods(types, name);
    if (methods.empty())
        reportSemanticError(u"OVERLOADED OPERATOR METHOD NOT FOUND", source);
    return methods;
}

bool VOperatorUnary::storesResult() const
{
    return isIncrementOrDecrement(method_->name());
}

bool VOperatorUnary::resolve(const VTypeList* acceptable)
{
    VMethodList methods = methods_;
    if (!methods.keepReturning(acceptable) || !methods.resolveReceiver(operand(0)) || methods.size() != 1)
        return false;
    // The "++" that a class inherits from a wrapper class makes an object which its own variables can't hold.
    return chooseMethod(methods.front()) && (!storesResult() || chosenType().isAssignableTo(operand(0).chosenType()));
}

bool VOperatorUnaryPrefix::emit(CodeBuilder& code) const
{
    if (!generateAs(operand(0), method_->owner().classId(), code))
        return false;
    code.emitOperator(*method_, OP_CALL_PREFIX_OPERATOR);
    return !storesResult() || operand(0).generateStoreCode(code);
}

// The old value waits under the new one: a primitive as a duplicate, an object because the call leaves it there.
bool VOperatorUnaryPostfix::emit(CodeBuilder& code) const
{
    static constexpr std::array duplicate{OP_DUP_8, OP_DUP_16, OP_DUP_32, OP_DUP_64};

    const VExpression& variable = operand(0);
    if (!variable.generateCode(code))
        return false;
    if (!variable.chosenType().isReference())
        code.emit(duplicate[std::countr_zero(variable.chosenType().getValueSize())]);
    code.emitOperator(*method_, OP_CALL_POSTFIX_OPERATOR);
    if (!variable.generateStoreCode(code))
        return false;
    code.emit(OP_POP);
    return true;
}

ExpressionPtr VCastPrimitiveExp::create(SourcePosition source, const VBaseClass& primitive, ExpressionPtr operand)
{
    const std::u16string name = concatStrings(u"operator(", primitive.name(), u')');
    const VMethodList methods = VClassRegistry::findUnaryOperatorMethods(operand->candidateTypes(), name);
    if (methods.empty())
        return reportSemanticError(u"PRIMITIVE CAST OPERATOR METHOD NOT FOUND", source);
    return std::make_unique<VCastPrimitiveExp>(source, std::move(operand), methods);
}

VCastPrimitiveExp::VCastPrimitiveExp(SourcePosition source, ExpressionPtr operand, const VMethodList& methods)
    : Cloneable(source, methods)
{
    addOperand(std::move(operand));
}

bool VCastPrimitiveExp::resolve(const VTypeList* acceptable)
{
    VMethodList methods = methods_;
    return methods.keepReturning(acceptable) && methods.resolveReceiver(operand(0)) &&
           methods.keepOwner(operand(0).chosenType().classId()) && methods.size() == 1 && chooseMethod(methods.front());
}

bool VCastPrimitiveExp::emit(CodeBuilder& code) const
{
    if (!operand(0).generateCode(code))
        return false;
    code.emitOperator(*method_, OP_CALL_PREFIX_OPERATOR);
    return true;
}

} // namespace velt
