#include "backend/Generation.h"

#include "backend/Literals.h"
#include "model/Conversions.h"

namespace velt {
namespace {

bool needsInterfaceOffset(u32 fromClassId, u32 toClassId)
{
    // A null has the type `void`, and no offset.
    return fromClassId != toClassId && fromClassId != coreClasses::voidId &&
           VClassRegistry::at(toClassId).getClassType() == VClassType::Interface;
}

// Any parameter accepts `null`. For a primitive it stands for zero.
bool generateArgument(const VExpression& argument, const VType& parameter, CodeBuilder& code)
{
    if (!isNullLiteral(argument) || parameter.storageKind() == VStorageKind::Reference)
        return generateAs(argument, parameter.classId(), code);
    code.emitConstant(parameter, 0);
    return true;
}

} // namespace

bool changesRepresentation(const VType& value, const VType& place)
{
    return isImplicitlyConvertible(value.classId(), place.classId()) ||
           needsInterfaceOffset(value.classId(), place.classId()) || value.storageKind() != place.storageKind();
}

void emitImplicitConversion(CodeBuilder& code, u32 fromClassId, u32 toClassId)
{
    if (isImplicitlyConvertible(fromClassId, toClassId))
        code.emit(OP_CAST, castCode(*primitiveCastIndex(fromClassId), *primitiveCastIndex(toClassId)));
    else if (needsInterfaceOffset(fromClassId, toClassId))
        code.emit(OP_ADD_INTERFACE_OFFSET, VClassRegistry::at(fromClassId).asInterface()->interfaceOffset(toClassId));
}

bool generateAs(const VExpression& node, u32 classId, CodeBuilder& code)
{
    if (!node.generateCode(code))
        return false;
    emitImplicitConversion(code, node.chosenType().classId(), classId);
    return true;
}

bool generateArguments(ExpressionSpan arguments, const VParamList& parameters, CodeBuilder& code)
{
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (!generateArgument(*arguments[index], *parameters[index].type, code))
            return false;
    }
    return true;
}

bool generateArgumentsForTypes(ExpressionSpan arguments, const VTypeList& types, CodeBuilder& code)
{
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (!generateArgument(*arguments[index], types[index], code))
            return false;
    }
    return true;
}

bool generateStatement(const VExpression& node, CodeBuilder& code)
{
    if (!node.generateDiscarded(code))
        return false;
    code.emit(OP_CLEAR_STACK);
    return true;
}

} // namespace velt
