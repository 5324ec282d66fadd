// Making objects, calling methods and returning from them.
#include "vm/verifier/Translator.h"

#include "vm/CellHeap.h"
#include "vm/interpreter/Calls.h"
#include "vm/interpreter/Control.h"
#include "vm/interpreter/Data.h"

namespace velt {
namespace {

void requireKind(const VMethodAbstract& callee, VMethodImplementation kind)
{
    if (callee.getImplementationType() != kind)
        refuse(u"INVALID METHOD TYPE");
}

void requireParameterCount(const VMethodAbstract& callee, std::size_t count)
{
    if (callee.parameters().size() != count)
        refuse(u"THE METHOD TAKES ANOTHER NUMBER OF ARGUMENTS");
}

std::size_t operandCount(std::size_t argumentCount, Receiver receiver)
{
    return argumentCount + (receiver != Receiver::None ? 1 : 0);
}

Instruction allocation(VClass& cls)
{
    const std::size_t size = sizeClassOf(sizeof(VObject) + cls.instanceDataSize()) * cellGranule;
    const bool isPlain = cls.factory() == &VObject::createInstance && size <= maxCellSize;
    return {isPlain ? handlers::single<handlers::AllocatePlain> : handlers::allocate, 0, static_cast<u32>(size),
            bitsOf(&cls)};
}

} // namespace

/// Brings the arguments into consecutive registers, with room for the receiver beneath them.
void Translator::placeOperands(Receiver receiver, std::size_t argumentCount)
{
    if (receiver == Receiver::Self)
        stack_->insert(argumentCount, self());
    else
        stack_->moveHome(0, argumentCount);
}

/// Decides whether a direct call is allowed, for the call and for any form that stands for it, which differ only in
/// what they emit: it checks the static-ness, the arguments and the class of the receiver (the method operand has been
/// checked for its access), and refuses what none may do. It gives whether the receiver is proved to be of the
/// callee's class. Where it is not, a receiver on the stack has been given a check, but the current object gets one
/// only from `placeCall`.
bool Translator::admitCall(const VMethodAbstract& callee, Receiver receiver)
{
    if (callee.isStatic() != (receiver == Receiver::None))
        refuse(callee.isStatic() ? u"THE METHOD IS STATIC" : u"THE METHOD IS NOT STATIC");
    if (callee.isConstructor() && (receiver != Receiver::Self || !method_.isConstructor()))
        refuse(u"A CONSTRUCTOR IS CALLED ON AN EXISTING OBJECT");
    requireArguments(callee);
    const u32 owner = callee.owner().classId();
    if (receiver == Receiver::Self)
        return fitAsInstance(self().type, *VClassRegistry::at(owner).asInterface()) == InstanceFit::Proved;
    if (receiver == Receiver::Object)
        requireInstance(callee.parameters().size(), owner);
    return true;
}

/// Places the operands of an admitted call, with the check of the current object that it may need.
void Translator::placeCall(const VMethodAbstract& callee, Receiver receiver)
{
    placeOperands(receiver, callee.parameters().size());
    if (receiver == Receiver::Self)
        requireInstance(callee.parameters().size(), callee.owner().classId());
}

/// For the calls that fetch their receiver themselves.
void Translator::emitCall(Handler handler, u64 operand, std::size_t count)
{
    const Register receiver = stack_->registerOf(count - 1);
    stack_->emit({handler, stack_->homeOf(count - 1), receiver, operand});
}

void Translator::emitNativeCall(const VMethodAbstract& callee, std::size_t count)
{
    // Nearly every constructor begins with a call of this one, which does nothing.
    if (callee.isConstructor() && callee.owner().classId() == coreClasses::Object)
        return;
    const VMethodLibrary& native = *asLibraryMethod(callee);
    stack_->moveHome(0, count);
    stack_->emit({handlers::nativeCallFor(native), stack_->homeOf(count - 1), 0, bitsOf(&native)});
}

void Translator::finishCall(std::size_t count, const VType& resultType)
{
    stack_->popOperands(count);
    if (!resultType.isVoid())
        stack_->pushResult(ValueType::of(resultType));
}

void Translator::placeNewObject(const VMethodAbstract& constructor, VMethodImplementation kind)
{
    requireKind(constructor, kind);
    if (!constructor.isConstructor())
        refuse(u"THE METHOD IS NO CONSTRUCTOR");
    requireArguments(constructor);
    const std::size_t depth = constructor.parameters().size();
    stack_->insert(depth, {{}, true, 0});
    stack_->produceAt(depth, ValueType::object(constructor.owner().classId()),
                      allocation(*constructor.owner().asClass()));
}

void Translator::newObject()
{
    const VMethodAbstract& constructor = methodOperand();
    placeNewObject(constructor, VMethodImplementation::Bytecode);
    if (static_cast<const VMethodBytecode&>(constructor).code() != CodeVector{OP_RETURN_SELF})
        emitCall(handlers::callMethod, bitsOf(constructor.routine), constructor.parameters().size() + 1);
    stack_->popOperands(constructor.parameters().size());
}

void Translator::newNativeObject()
{
    const VMethodAbstract& constructor = methodOperand();
    placeNewObject(constructor, VMethodImplementation::LibraryVoid);
    emitNativeCall(constructor, constructor.parameters().size() + 1);
    stack_->popOperands(constructor.parameters().size());
}

void Translator::callMethod(Receiver receiver)
{
    const VMethodAbstract& callee = methodOperand();
    requireKind(callee, VMethodImplementation::Bytecode);
    // An instance method calls an inherited static method as it would call one of its own.
    if (receiver == Receiver::Self && callee.isStatic())
        receiver = Receiver::None;
    if (admitCall(callee, receiver) && inlineTrivialCall(callee, receiver))
        return;
    placeCall(callee, receiver);

    const std::size_t count = operandCount(callee.parameters().size(), receiver);
    if (receiver == Receiver::None)
        stack_->emit({handlers::callStaticMethod, stack_->homeOf(count - 1), 0, bitsOf(callee.routine)});
    else
        emitCall(handlers::callMethod, bitsOf(callee.routine), count);
    finishCall(count, callee.isConstructor() ? plainType(method_.owner().classId()) : callee.type());
}

void Translator::callNative(Receiver receiver, VMethodImplementation kind)
{
    const VMethodAbstract& callee = methodOperand();
    requireKind(callee, kind);
    admitCall(callee, receiver);
    placeCall(callee, receiver);

    const std::size_t count = operandCount(callee.parameters().size(), receiver);
    const bool copiesArray =
        callee.owner().classId() == coreClasses::Array && callee.type().classId() == coreClasses::Array;
    const VType* element = copiesArray ? stack_->at(count - 1).type.expected : nullptr;
    emitNativeCall(callee, count);
    finishCall(count, callee.type());
    if (element)
        stack_->setType(0, ValueType::object(coreClasses::Array, element));
}

void Translator::callBinaryOperator()
{
    requireParameterCount(methodOperand(), 1);
    callNative(Receiver::Object, VMethodImplementation::LibraryValue);
}

void Translator::callUnaryOperator(const char16_t* messageWhenNull, bool keepsOperand)
{
    requireParameterCount(methodOperand(), 0);
    requireReference(0);
    stack_->emit({handlers::checkNotNull, 0, stack_->registerOf(0), bitsOf(messageWhenNull)});
    if (keepsOperand)
        stack_->duplicate();
    callNative(Receiver::Object, VMethodImplementation::LibraryValue);
}

void Translator::callPrefixOperator()
{
    callUnaryOperator(u"NULL RIGHT OPERAND OBJECT", false);
}

void Translator::callPostfixOperator()
{
    callUnaryOperator(u"NULL LEFT OPERAND OBJECT", true);
}

/// What is called through an operand that is always null has no type, and the code after the call never runs.
void Translator::raiseForNull(std::size_t depth, const char16_t* message)
{
    stack_->emit({handlers::checkNotNull, 0, stack_->registerOf(depth), bitsOf(message)});
    endBlock({handlers::missingReturn});
}

const VMethodAbstract& Translator::virtualMethod(const ValueType& receiver, u32 slot) const
{
    if (receiver.kind != ValueType::Kind::Typed)
        refuse(u"THE TYPE OF THE RECEIVER IS NOT KNOWN");
    const VInterface& type = receiver.descriptor();
    if (slot >= type.vTable().size())
        refuse(u"THE SLOT IS OUTSIDE THE V-TABLE");

    // The call may have been compiled for any ancestor that has the slot, and an override can be out of reach.
    const VMethodAbstract* granted = type.vTable()[slot];
    for (const VClass* cls = type.asClass(); cls && slot < cls->vTable().size() && !mayAccess(*granted);
         cls = cls->parentClass())
        granted = cls->vTable()[slot];
    requireAccess(*granted);
    return *type.vTable()[slot];
}

void Translator::callVirtual(Receiver receiver)
{
    const auto operand = static_cast<u32>(current().operand);
    const auto packed = std::bit_cast<VirtualCallOperand>(operand);
    const bool isOnSelf = receiver == Receiver::Self;
    if (!isOnSelf) {
        requireReference(packed.argumentCount);
        if (stack_->at(packed.argumentCount).type.isAlwaysZero())
            return raiseForNull(packed.argumentCount, u"NULL CURRENT OBJECT");
    }

    const u32 slot = isOnSelf ? operand : packed.slot;
    const ValueType receiverType = isOnSelf ? self().type : stack_->at(packed.argumentCount).type;
    const VMethodAbstract& callee = virtualMethod(receiverType, slot);
    if (!isOnSelf)
        requireParameterCount(callee, packed.argumentCount);
    noteDecision(&callee.type());
    requireArguments(callee);
    // The access stands for the callee alone, and so needs the receiver proved to be of the callee's class.
    if (runsOnlyItself(callee, receiverType, slot) &&
        fitAsInstance(receiverType, *VClassRegistry::at(callee.owner().classId()).asInterface()) ==
            InstanceFit::Proved &&
        inlineTrivialCall(callee, receiver))
        return;
    placeOperands(receiver, callee.parameters().size());
    emitCall(handlers::callVirtual, slot, callee.parameters().size() + 1);
    finishCall(callee.parameters().size() + 1, callee.type());

    // An override may return a class, or another interface, and so a reference with another interface offset.
    if (callee.type().isReference() && !VClassRegistry::at(callee.type().classId()).asClass() &&
        !signatures_.hasUniformResult(callee))
        conformResult(callee.type());
}

void Translator::conformResult(const VType& type)
{
    stack_->convert(0, ValueType::of(type), handlers::conform,
                    bitsOf(VClassRegistry::at(type.classId()).asInterface()));
}

void Translator::callReference(Receiver receiver)
{
    requireMethod(0);
    if (stack_->at(0).type.isAlwaysZero())
        return raiseForNull(0, u"NULL METHOD REFERENCE");
    const VType* type = stack_->at(0).type.expected;
    if (!type)
        refuse(u"THE SIGNATURE OF THE METHOD REFERENCE IS NOT KNOWN");
    noteDecision(type);
    type = &signatureOfArguments(*type);

    const VTypeList& parameters = *type->getParameterTypes();
    for (std::size_t i = 0; i < parameters.size(); ++i)
        require(parameters.size() - i, parameters[i]);
    const std::size_t count = operandCount(parameters.size() + 1, receiver);
    if (receiver == Receiver::Self)
        placeOperands(receiver, count - 1);
    if (receiver != Receiver::None)
        requireReference(count - 1);
    const Register method = stack_->registerOf(0);
    stack_->moveHome(1, count);

    const CallSite& site = addCallSite(*type, receiver != Receiver::None ? &stack_->at(count - 1).type : nullptr);
    stack_->emit({handlers::callReference, stack_->homeOf(count - 1), method, bitsOf(&site)});
    finishCall(count, *type->getReturnType());
    if (type->getReturnType()->isReference())
        conformResult(*type->getReturnType());
}

/// The signature is only expected of the method, and may well be another, so arguments that don't fit it are passed as
/// they are, and each call compares them with the method's parameters.
const VType& Translator::signatureOfArguments(const VType& expected)
{
    const VTypeList& parameters = *expected.getParameterTypes();
    bool fit = true;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        fit = fit && stack_->at(parameters.size() - i).type.fits(parameters[i]);
    if (fit)
        return expected;
    VTypeList passed;
    for (std::size_t depth = parameters.size(); depth > 0; --depth) {
        refuseIfMixed(depth);
        const ValueType& argument = stack_->at(depth).type;
        if (argument.kind == ValueType::Kind::Typed)
            passed.add(makeType(argument.classId));
        else
            passed.add(
                makeType(argument.kind == ValueType::Kind::Null ? u32{coreClasses::Object} : argument.classAlike()));
    }
    return keep(std::make_unique<VTypeMethodRef>(expected.getReturnType()->clone(), *expected.getOwnerClassId(),
                                                 std::move(passed)));
}

const CallSite& Translator::addCallSite(const VType& type, const ValueType* receiver)
{
    const u32 ownerId = *type.getOwnerClassId();
    const VClass* owner = ownerId != coreClasses::voidId ? VClassRegistry::at(ownerId).asClass() : nullptr;
    const bool receiverFits = receiver ? owner && receiver->isInstanceOf(*owner) : ownerId == coreClasses::voidId;
    CallSite site{receiverFits ? signatures_.numberOf(type) : 0, receiver != nullptr, type.clone()};
    return *routine_.callSites.emplace_back(std::make_unique<CallSite>(std::move(site)));
}

/// A constructor's result is its receiver, which is in the register for the result from the start. Any other method
/// returns its current object as it would return a value, and one without a result returns nothing.
void Translator::returnSelf()
{
    if (method_.isConstructor() || method_.type().isVoid()) {
        leaveFinallyBlocks(std::nullopt);
        return endBlock({handlers::returnVoid});
    }
    pushSelf();
    returnValue(sizeof(Reference));
}

void Translator::returnVoid()
{
    if (!method_.type().isVoid() && !method_.isConstructor())
        refuse(u"THE METHOD MUST RETURN A VALUE");
    leaveFinallyBlocks(std::nullopt);
    endBlock({handlers::returnVoid});
}

/// A number of another width gives the low bytes of the operand, of which the caller takes the width of the type.
void Translator::returnValue(u32 width)
{
    const VType& type = method_.type();
    const bool isNumber = !type.isReference() && type.classId() != coreClasses::methodId;
    if (method_.isConstructor() || type.isVoid() || (type.getValueSize() != width && !isNumber))
        refuse(u"THE INSTRUCTION DOES NOT FIT THE RETURN TYPE");
    if (isNumber)
        requireNumber(0, std::min(width, type.getValueSize()));
    require(0, type);
    leaveFinallyBlocks(std::nullopt);
    const VOperand& result = stack_->at(0);
    if (result.isConstant)
        endBlock({handlers::returnConstant, 0, 0, result.value});
    else
        endBlock({handlers::returnValue, 0, static_cast<Register>(result.value)});
}

} // namespace velt
