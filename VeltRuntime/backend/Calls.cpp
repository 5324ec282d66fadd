/*
 * Turns calls by name into a single chosen method and the instruction that runs it. Resolution
 * narrows a copy of the candidates by the return types that the context accepts and by the
 * arguments, then hands the one in front to chooseMethod. Emission relies on that choice: it
 * generates the arguments for the chosen method's parameters, then picks an instruction by how the
 * method is carried out and whether it is virtual. Virtual calls carry a vtable slot, direct ones
 * the method's index.
 */
#include "backend/Calls.h"

#include "backend/Generation.h"

#include <limits>

namespace velt {
namespace {

/// The instructions of one form of call, for each way of carrying a method out.
struct CallOpcodes {
    VOpcode bytecode;
    VOpcode libraryValue;
    VOpcode libraryVoid;
};

constexpr CallOpcodes staticCalls{OP_CALL_STATIC, OP_CALL_NATIVE_STATIC, OP_CALL_NATIVE_STATIC_VOID};
constexpr CallOpcodes callsOnSelf{OP_CALL_SELF, OP_CALL_NATIVE_SELF, OP_CALL_NATIVE_SELF_VOID};
constexpr CallOpcodes callsOnObject{OP_CALL, OP_CALL_NATIVE, OP_CALL_NATIVE_VOID};

// The caller picks the row, which fixes where the object comes from; the implementation type picks
// the opcode in that row. The arguments must have been generated already.
bool emitDirectCall(const CallOpcodes& opcodes, const VMethodAbstract& method, CodeBuilder& code)
{
    switch (method.getImplementationType()) {
    case VMethodImplementation::Bytecode:
        code.emit(opcodes.bytecode, method.index());
        return true;
    case VMethodImplementation::LibraryValue:
        code.emit(opcodes.libraryValue, method.index());
        return true;
    case VMethodImplementation::LibraryVoid:
        code.emit(opcodes.libraryVoid, method.index());
        return true;
    default:
        return runtimeError(u"INVALID METHOD IMPLEMENTATION TYPE");
    }
}

} // namespace

VCallMethod::VCallMethod(SourcePosition source, const VMethodList& methods, Expressions arguments)
    : VMethodChoice(source, methods)
{
    addOperands(std::move(arguments));
}

bool VCallMethod::resolve(const VTypeList* acceptable)
{
    // Narrowing a copy leaves methods_ whole, so resolving again with other acceptable types
    // starts from the full set.
    VMethodList methods = methods_;
    return methods.keepReturning(acceptable) && methods.resolve(source(), operands()) && chooseMethod(methods.front());
}

bool VCallMethod::emit(CodeBuilder& code) const
{
    return generateArguments(operands(), method_->parameters(), code) && emitDirectCall(staticCalls, *method_, code);
}

// The class is bound now because emit searches its vtable, and currentCompileClass may have moved
// on by then. It must not be null here.
VCallMethodLocalInst::VCallMethodLocalInst(SourcePosition source, const VMethodList& methods, Expressions arguments)
    : Cloneable(source, methods, std::move(arguments)), dispatchClass_(*compileState.currentCompileClass)
{
}

bool VCallMethodLocalInst::emit(CodeBuilder& code) const
{
    // An ancestor's static method is found this way too. Bytecode ignores the object, but a native callback takes none.
    if (method_->isStatic() && method_->getImplementationType() != VMethodImplementation::Bytecode)
        return VCallMethod::emit(code);
    // This has to follow the branch above, since VCallMethod::emit generates the arguments itself
    // and they would otherwise be written twice.
    if (!generateArguments(operands(), method_->parameters(), code))
        return false;
    if (!method_->isVirtual())
        return emitDirectCall(callsOnSelf, *method_, code);

    const std::optional<u32> slot = dispatchClass_.findInVTable(*method_);
    if (slot)
        code.emit(OP_CALL_VIRTUAL_SELF, *slot);
    return slot.has_value();
}

// The type of `left` may still be open, so the candidates from each reference type it could have
// are pooled, and resolve settles the object and the method later.
ExpressionPtr VOperatorDotCallInst::create(SourcePosition source, ExpressionPtr left, std::u16string_view name,
                                           Expressions arguments)
{
    const std::vector<CallArgument> described = callArgumentsOf(arguments);
    VMethodList methods;
    for (const TypePtr& type : left->candidateTypes()) {
        if (type->isReference())
            methods.append(VClassRegistry::at(type->classId()).asInterface()->findCallCandidates(name, described));
    }
    if (!methods.removeConstructors())
        return reportSemanticError(u"NO SUITABLE INSTANCE METHODS FOUND FOR METHOD CALL", source);
    return std::make_unique<VOperatorDotCallInst>(source, std::move(left), methods, std::move(arguments));
}

VOperatorDotCallInst::VOperatorDotCallInst(SourcePosition source, ExpressionPtr left, const VMethodList& methods,
                                           Expressions arguments)
    : Cloneable(source, methods.returnTypes(), methods)
{
    // The object must be added first: left() is operand 0 and arguments() is everything after it.
    addOperand(std::move(left));
    addOperands(std::move(arguments));
}

bool VOperatorDotCallInst::resolve(const VTypeList* acceptable)
{
    VMethodList methods = methods_;
    if (!methods.keepReturning(acceptable))
        return reportExpressionError(u"INVALID METHOD RETURN TYPES", *this);
    // The object and the method narrow each other. If the remaining methods belong to A and B, the
    // object may resolve to either; once it is B, only methods applicable to B go on to argument
    // matching.
    VTypeList owners = methods.ownerTypes();
    if (!left().resolveType(&owners.removeDuplicates()))
        return reportExpressionError(u"INVALID LEFT OPERAND", *this);
    if (!methods.keepApplicableTo(left().chosenType().classId()))
        return reportExpressionError(u"INVALID METHOD OWNER TYPES", *this);
    if (!methods.resolve(source(), arguments()))
        return reportExpressionError(u"INVALID ARGUMENTS", *this);
    return chooseMethod(methods.front());
}

bool VOperatorDotCallInst::emit(CodeBuilder& code) const
{
    // The object's code comes before that of the arguments. A static method is refused before
    // anything is written.
    if (method_->isStatic() || !left().generateCode(code) ||
        !generateArguments(arguments(), method_->parameters(), code))
        return false;
    return method_->isVirtual() ? emitVirtualCall(code) : emitDirectCall(callsOnObject, *method_, code);
}

bool VOperatorDotCallInst::emitVirtualCall(CodeBuilder& code) const
{
    // The count is written in 16 bits, so 65535 is the largest that the cast below keeps exact.
    // The object is not counted.
    if (arguments().size() > std::numeric_limits<u16>::max())
        return reportExpressionError(u"TOO MANY ARGUMENTS FOR A VIRTUAL METHOD CALL", *this);
    const VInterface& receiver = *VClassRegistry::at(left().chosenType().classId()).asInterface();
    const std::optional<u32> slot = receiver.findInVTable(*method_);
    if (slot)
        code.emit(OP_CALL_VIRTUAL, VirtualCallOperand{static_cast<u16>(*slot), static_cast<u16>(arguments().size())});
    return slot.has_value();
}

} // namespace velt
