/*
 * Creates objects, arrays and arrays from listed elements. For an object, the constructor is
 * settled in create, before the node exists, so emission only generates arguments and picks an
 * instruction. An array initializer starts with the types its first element may have, narrows them
 * with each further element, and fixes one element type when it is resolved.
 */
#include "backend/Creation.h"

#include "backend/Generation.h"
#include "backend/VMethodList.h"
#include "backend/Variables.h"

#include <algorithm>

namespace velt {

// The test stands apart from create, which does not make it.
bool VNewObject::checkInstantiable(SourcePosition source, const VClass& created)
{
    if (created.isAbstract())
        return reportSemanticError(u"CANNOT INSTANTIATE A NEW OBJECT FROM AN ABSTRACT CLASS", source);
    return true;
}

ExpressionPtr VNewObject::create(SourcePosition source, const VClass& created, Expressions arguments)
{
    VMethodList methods = created.findMethods(created.name(), callArgumentsOf(arguments));
    if (methods.empty())
        return reportSemanticError(u"METHOD NOT FOUND", source);
    // Folding comes before resolution, as in any call: nothing would resolve a literal that was folded afterwards.
    for (ExpressionPtr& argument : arguments)
        simplify(argument);
    if (!methods.resolve(source, arguments))
        return reportSemanticError(u"ERROR MATCHING ARGUMENTS", source);
    // The lookup goes by the class's name alone, so the best match still has to be shown to be a
    // constructor.
    if (!methods.front().isConstructor())
        return reportSemanticError(u"SPECIFIED METHOD IS NOT A CONSTRUCTOR", source);
    return std::make_unique<VNewObject>(source, methods.front(), std::move(arguments));
}

// The new object's type is the class that owns the constructor.
VNewObject::VNewObject(SourcePosition source, const VMethodAbstract& constructor, Expressions arguments)
    : Cloneable(source, makeType(constructor.owner().classId())), constructor_(constructor)
{
    addOperands(std::move(arguments));
}

bool VNewObject::emit(CodeBuilder& code) const
{
    if (!generateArguments(operands(), constructor_.parameters(), code))
        return false;
    // Both kinds of library method take OP_NEW_NATIVE.
    const bool isBytecode = constructor_.getImplementationType() == VMethodImplementation::Bytecode;
    code.emit(isBytecode ? OP_NEW : OP_NEW_NATIVE, constructor_.index());
    return true;
}

VNewArray::VNewArray(SourcePosition source, TypePtr arrayType, ExpressionPtr length)
    : Cloneable(source, std::move(arrayType))
{
    addOperand(std::move(length));
}

bool VNewArray::emit(CodeBuilder& code) const
{
    const VExpression& length = operand(0);
    if (!generateIndex(length, code))
        return false;
    // The opcode tells how to read the length, signed or unsigned. The operand is the class of the
    // elements, not of the array.
    code.emit(isSignedUpTo32Bits(length.chosenType()) ? OP_NEW_ARRAY_INT : OP_NEW_ARRAY_UINT,
              chosenType().getElementType()->classId());
    return true;
}

VArrayInitializer::VArrayInitializer(SourcePosition source) : Cloneable(source, VTypeList()) {}

// If the first element may be a byte or an int, the candidates become arrays of both; a second
// that can only be an int leaves the int array. An element that leaves no candidate is reported
// and not added.
bool VArrayInitializer::addElement(ExpressionPtr element)
{
    const auto isCommon = [&](const VType& array) {
        return element->candidateTypes().contains(*array.getElementType());
    };
    if (operands_.empty()) {
        if (element->chosenType().isVoid())
            return reportExpressionError(u"VOID TYPE INITIALIZER EXPRESSION ENCOUNTERED", *element);
        candidateTypes_ = element->candidateTypes();
        candidateTypes_.wrapInArrays();
    } else if (!candidateTypes_.keepIf(isCommon)) {
        return reportExpressionError(u"UNMATCHING TYPE FOR INITIALIZER EXPRESSION ENCOUNTERED", *element);
    }
    addOperand(std::move(element));
    return true;
}

bool VArrayInitializer::resolve(const VTypeList* acceptable)
{
    VTypeList types = candidateTypes_;
    // The accepted array types are unwrapped to element types, from which the first element picks
    // one. The others must then resolve to that type.
    if (!types.keepCommon(acceptable) || !types.unwrapArrays() || !operand(0).resolveType(&types))
        return false;
    const VType& elementType = operand(0).chosenType();
    const auto resolves = [&](const ExpressionPtr& element) { return resolveToType(*element, elementType); };
    // The array type gets its own clone, since elementType refers to the first operand's type.
    return std::all_of(operands_.begin() + 1, operands_.end(), resolves) && !elementType.isVoid() &&
           chooseType(VTypeArray(elementType.clone()));
}

bool VArrayInitializer::emit(CodeBuilder& code) const
{
    const u32 elementClassId = chosenType().getElementType()->classId();
    for (const ExpressionPtr& element : operands()) {
        // Each element is generated for the common element class, in source order, before the one
        // instruction that takes their count.
        if (!generateAs(*element, elementClassId, code))
            return false;
    }
    code.emit(OP_INIT_ARRAY, static_cast<u32>(operands_.size()), elementClassId);
    return true;
}

} // namespace velt
