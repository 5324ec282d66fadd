#include "backend/MethodReferences.h"

#include "backend/Generation.h"

#include <algorithm>

namespace velt {
namespace {

constexpr u32 noOwner = 0;

VTypeList referenceTypesOf(const VMethodList& methods)
{
    VTypeList types;
    for (const VMethodAbstract* method : methods)
        types.add(VTypeMethodRef::fromMethod(*method));
    return types;
}

VTypeList returnTypesOf(const VTypeList& methodRefTypes)
{
    VTypeList types;
    for (const TypePtr& type : methodRefTypes)
        types.add(type->getReturnType()->clone());
    types.removeDuplicates();
    return types;
}

template <class Predicate>
std::optional<VTypeList> typesWithOwner(const VExpression& target, Predicate isAllowedOwner)
{
    // A plain `method` says nothing of its parameters, so it can't be called.
    const auto isPlain = [](const TypePtr& type) { return !type->getOwnerClassId(); };
    VTypeList types = target.candidateTypes();
    if (!types.keepClass(coreClasses::methodId) || std::any_of(types.begin(), types.end(), isPlain))
        return std::nullopt;
    types.keepIf([&](const VType& type) { return isAllowedOwner(*type.getOwnerClassId()); });
    return types;
}

bool hasParameterType(const ExpressionPtr& argument, const TypePtr& parameter)
{
    return argument->candidateTypes().contains(*parameter);
}

} // namespace

VMethodRefValue::VMethodRefValue(SourcePosition source, const VMethodList& methods)
    : VMethodChoice(source, referenceTypesOf(methods), methods)
{
}

bool VMethodRefValue::resolve(const VTypeList* acceptable)
{
    const auto isAcceptable = [&](const VMethodAbstract& method) {
        return !acceptable || VTypeMethodRef::fromMethod(method)->isAssignableToAny(*acceptable);
    };
    VMethodList methods = methods_;
    if (!methods.keepIf(isAcceptable))
        return false;
    if (methods.isAmbiguous())
        return reportExpressionError(u"AMBIGUOUS CASE", *this);
    method_ = &methods.front();
    return chooseType(*VTypeMethodRef::fromMethod(*method_));
}

bool VMethodRefValue::emit(CodeBuilder& code) const
{
    code.emit(OP_PUSH_METHOD, method_->index());
    return true;
}

bool keepAcceptingArguments(VTypeList& methodRefTypes, ExpressionSpan arguments)
{
    return methodRefTypes.keepIf([&](const VType& type) {
        const VTypeList& parameters = *type.getParameterTypes();
        return std::equal(arguments.begin(), arguments.end(), parameters.begin(), parameters.end(), hasParameterType);
    });
}

VMethodRefCall::VMethodRefCall(SourcePosition source, VTypeList methodRefTypes, VOpcode call)
    : VExpression(source, returnTypesOf(methodRefTypes)), methodRefTypes_(std::move(methodRefTypes)), call_(call)
{
}

VTypeList VMethodRefCall::typesReturning(const VTypeList* acceptable) const
{
    VTypeList types = methodRefTypes_;
    types.keepIf([&](const VType& type) { return isExactlyAcceptable(*type.getReturnType(), acceptable); });
    return types;
}

bool VMethodRefCall::resolveCall(const VTypeList& types)
{
    if (!target().resolveType(&types))
        return false;
    const VTypeList* parameters = target().chosenType().getParameterTypes();
    if (!parameters)
        return reportExpressionError(u"FAILED TO RETRIEVE TYPE INFO", *this);
    if (parameters->size() != arguments().size())
        return reportExpressionError(u"PARAMETER ERROR", *this);
    for (std::size_t index = 0; index < parameters->size(); ++index) {
        if (!resolveToType(*arguments()[index], (*parameters)[index]))
            return false;
    }
    return chooseType(*target().chosenType().getReturnType());
}

bool VMethodRefCall::resolve(const VTypeList* acceptable)
{
    return resolveCall(typesReturning(acceptable));
}

bool VMethodRefCall::emit(CodeBuilder& code) const
{
    const VTypeList& parameters = *target().chosenType().getParameterTypes();
    if (!generateArgumentsForTypes(arguments(), parameters, code) || !target().generateCode(code))
        return false;
    code.emit(call_);
    return true;
}

std::optional<VTypeList> VMethodRefCallStatic::callableTypes(const VExpression& target)
{
    return typesWithOwner(target, [](u32 ownerId) { return ownerId == noOwner; });
}

VMethodRefCallStatic::VMethodRefCallStatic(SourcePosition source, ExpressionPtr target, VTypeList methodRefTypes,
                                           Expressions arguments)
    : Cloneable(source, std::move(methodRefTypes), OP_CALL_REF_STATIC)
{
    addOperand(std::move(target));
    addOperands(std::move(arguments));
}

std::optional<VTypeList> VMethodRefCallLocalInst::callableTypes(const VExpression& target)
{
    const VMethodAbstract& caller = *compileState.currentCompileMethod;
    if (caller.isStatic())
        return std::nullopt;
    return typesWithOwner(target, [&](u32 ownerId) { return ownerId == caller.owner().classId(); });
}

VMethodRefCallLocalInst::VMethodRefCallLocalInst(SourcePosition source, ExpressionPtr target, VTypeList methodRefTypes,
                                                 Expressions arguments)
    : Cloneable(source, std::move(methodRefTypes), OP_CALL_REF_SELF)
{
    addOperand(std::move(target));
    addOperands(std::move(arguments));
}

std::optional<VTypeList> VOperatorDotCallRefInst::callableTypes(const VExpression& left, const VExpression& reference)
{
    return typesWithOwner(reference, [&](u32 ownerId) {
        const auto isOwner = [&](const TypePtr& type) { return type->isReference() && type->classId() == ownerId; };
        return std::any_of(left.candidateTypes().begin(), left.candidateTypes().end(), isOwner);
    });
}

VOperatorDotCallRefInst::VOperatorDotCallRefInst(SourcePosition source, ExpressionPtr left, ExpressionPtr reference,
                                                 VTypeList methodRefTypes, Expressions arguments)
    : Cloneable(source, std::move(methodRefTypes), OP_CALL_REF)
{
    addOperand(std::move(left));
    addOperands(std::move(arguments));
    addOperand(std::move(reference));
}

bool VOperatorDotCallRefInst::resolve(const VTypeList* acceptable)
{
    VTypeList types = typesReturning(acceptable);
    VTypeList owners;
    for (const TypePtr& type : types)
        owners.addClass(*type->getOwnerClassId());
    if (!left().resolveType(&owners))
        return reportExpressionError(u"INVALID LEFT OPERAND", left());
    types.keepIf([&](const VType& type) { return type.getOwnerClassId() == left().chosenType().classId(); });
    return resolveCall(types);
}

bool VOperatorDotCallRefInst::emit(CodeBuilder& code) const
{
    return left().generateCode(code) && VMethodRefCall::emit(code);
}

} // namespace velt
