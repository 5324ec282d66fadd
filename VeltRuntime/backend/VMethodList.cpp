/*
 * Narrows the methods that a name may stand for until a call has one left. The filters erase from
 * the list in place, so a later step sees what the earlier ones left. resolve() walks the
 * arguments: the remaining methods' parameter types limit an argument, and its chosen type then
 * limits the methods. VMethodChoice keeps such a list in an expression node, together with the
 * method finally chosen.
 */
#include "backend/VMethodList.h"

#include "backend/Literals.h"
#include "model/Conversions.h"

#include <algorithm>

namespace velt {
namespace {

template <class TypeOfMethod>
VTypeList typesOf(const Methods& methods, TypeOfMethod typeOf)
{
    VTypeList types;
    types.reserve(methods.size());
    for (const VMethodAbstract* method : methods)
        types.add(typeOf(*method));
    return types;
}

} // namespace

void VMethodList::append(const VMethodList& other)
{
    methods_.insert(methods_.end(), other.begin(), other.end());
}

void VMethodList::mergeUnique(const VMethodList& other)
{
    for (VMethodAbstract* method : other) {
        // The range is read again for each method, so one that was just appended also hides a
        // later one with the same parameter types. Return types play no part.
        const auto hides = [&](const VMethodAbstract* listed) {
            return listed->parameters().sameTypes(method->parameters());
        };
        if (std::none_of(begin(), end(), hides))
            methods_.push_back(method);
    }
}

VTypeList VMethodList::returnTypes() const
{
    return typesOf(methods_, [](const VMethodAbstract& method) { return method.type().clone(); });
}

VTypeList VMethodList::ownerTypes() const
{
    return typesOf(methods_, [](const VMethodAbstract& method) { return makeType(method.owner().classId()); });
}

// The position must lie within the parameters of every listed method, so the list has to be
// filtered by parameter count before.
VTypeList VMethodList::parameterTypesAt(std::size_t position) const
{
    return typesOf(methods_,
                   [&](const VMethodAbstract& method) { return method.parameters()[position].type->clone(); });
}

bool VMethodList::keepConstructors()
{
    return keepIf([](const VMethodAbstract& method) { return method.isConstructor(); });
}

bool VMethodList::removeConstructors()
{
    return keepIf([](const VMethodAbstract& method) { return !method.isConstructor(); });
}

// A null list accepts any return type and keeps all the methods.
bool VMethodList::keepReturning(const VTypeList* acceptable)
{
    return keepIf(
        [&](const VMethodAbstract& method) { return !acceptable || method.type().isAssignableToAny(*acceptable); });
}

bool VMethodList::keepOwner(u32 classId)
{
    return keepIf([&](const VMethodAbstract& method) { return method.owner().classId() == classId; });
}

bool VMethodList::keepApplicableTo(u32 classId)
{
    const VInterface* descriptor = VClassRegistry::at(classId).asInterface();
    return keepIf([&](const VMethodAbstract& method) {
        const u32 ownerId = method.owner().classId();
        // The conversion runs from the receiver's class to the method's owner, not the other way.
        return descriptor ? descriptor->inheritsFrom(ownerId)
                          : ownerId == classId || isImplicitlyConvertible(classId, ownerId);
    });
}

bool VMethodList::keepAcceptingArgument(std::size_t position, const VType& type)
{
    return keepIf(
        [&](const VMethodAbstract& method) { return type.isConvertibleTo(*method.parameters()[position].type); });
}

bool VMethodList::resolveReceiver(VExpression& receiver)
{
    const VTypeList owners = ownerTypes();
    return receiver.resolveType(&owners) && keepApplicableTo(receiver.chosenType().classId());
}

bool VMethodList::resolveArgument(std::size_t position, VExpression& argument)
{
    const VTypeList parameters = parameterTypesAt(position);
    return argument.resolveType(&parameters) && keepAcceptingArgument(position, argument.chosenType());
}

bool VMethodList::resolve(SourcePosition call, ExpressionSpan arguments)
{
    // A null literal is skipped and narrows nothing. With f(Circle) and f(Square) left, f(null)
    // keeps both and counts as ambiguous, unless a null test surrounds the call.
    for (std::size_t position = 0; position < arguments.size(); ++position) {
        if (!isNullLiteral(*arguments[position]) && !resolveArgument(position, *arguments[position]))
            return false;
    }
    if (isAmbiguous())
        return reportSemanticError(u"AMBIGUOUS METHOD CALL", call);
    // An argument that leaves no method has already ended the loop, so this is reached with a list
    // that was empty from the start.
    if (empty())
        return reportSemanticError(u"INVALID ARGUMENTS", call);
    return true;
}

CallArgument callArgumentOf(const VExpression& argument)
{
    return {&argument.candidateTypes(), isNullLiteral(argument)};
}

std::vector<CallArgument> callArgumentsOf(ExpressionSpan arguments)
{
    std::vector<CallArgument> described;
    for (const ExpressionPtr& argument : arguments)
        described.push_back(callArgumentOf(*argument));
    return described;
}

VMethodChoice::VMethodChoice(SourcePosition source, VTypeList candidateTypes, VMethodList methods)
    : VExpression(source, std::move(candidateTypes)), methods_(std::move(methods))
{
}

VMethodChoice::VMethodChoice(SourcePosition source, const VMethodList& methods)
    : VMethodChoice(source, VTypeList(), methods)
{
    // Methods that return int, int and String give two candidates, int and String.
    for (const VMethodAbstract* method : methods)
        if (!candidateTypes_.indexOf(method->type()))
            candidateTypes_.add(method->type().clone());
}

bool VMethodChoice::chooseMethod(const VMethodAbstract& method)
{
    method_ = &method;
    return chooseType(method.type());
}

} // namespace velt
