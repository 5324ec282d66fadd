/*
 * Moves control into methods and back out of them. A method with a routine gets a frame over the
 * caller's argument registers and runs in the same stepping, while a native is called at once,
 * either through the context or directly on the registers. A call by reference first compares
 * signatures, and goes through full checks when they differ or the callee has no routine. A return
 * puts its result in register 0, pops the frame and goes on after the position that the caller
 * saved. Failures of the machinery print an error and give a step result, and calls that don't fit
 * throw.
 */
#include "vm/interpreter/Calls.h"

#include "vm/interpreter/Conformance.h"

namespace velt {
namespace {

// A caller's saved position is its call instruction, so it goes on one further. The result needs
// no copying, as it already lies where the caller looks for it.
[[gnu::always_inline]] inline u32 leave(VExecutionContext& context)
{
    const VFrame& caller = context.popFrame();
    return dispatch(caller.position + 1, Registers{caller.registers}, context);
}

// Types are compared by representation, so a method can fit without having the very classes that
// the site names. Whether there is a receiver is left to the caller to check.
bool fitsSite(const VMethodAbstract& method, const VType& expected)
{
    const VTypeList& types = *expected.getParameterTypes();
    // Equal counts also make the index below valid for both lists.
    if (method.isConstructor() || types.size() != method.parameters().size())
        return false;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (!haveSameRepresentation(types[i].classId(), method.parameters()[i].type->classId()))
            return false;
    }
    return haveSameRepresentation(expected.getReturnType()->classId(), method.type().classId());
}

/// The type of a static method of the signature, which is how a call without an object calls whatever it is given,
/// whichever owner the signature names.
TypePtr calledWithoutObject(const VType& signature)
{
    // The new type owns its parts, so those of the signature are cloned and it stays whole.
    VTypeList parameters;
    for (const TypePtr& parameter : *signature.getParameterTypes())
        parameters.add(parameter->clone());
    return std::make_unique<VTypeMethodRef>(signature.getReturnType()->clone(), coreClasses::voidId,
                                            std::move(parameters));
}

/// The type rules let a reference to one method pass for a reference to a quite different one. Only an instance
/// method has an object, which it has to be given.
[[gnu::noinline]] u32 callReferenceChecked(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const auto& site = at->operand<const CallSite>();
    // The register holds a method id, and one that gives no method is treated as a null reference.
    const VMethodAbstract* method = VClassRegistry::methodAt(registers.get<u32>(at->b));
    if (!method)
        return raiseNullReference(at, context, u"NULL METHOD REFERENCE");
    if (!fitsSite(*method, *site.expectedType))
        throw VRuntimeException(misfitCallMessage(*method, *site.expectedType));

    // Starts at the receiver if there is one, otherwise at the first argument. conformNext moves
    // it on by one register for numbers too, so it has to be called once for each value, in order.
    Register place = at->a;
    const auto conformNext = [&](const VBaseClass& type) {
        if (type.isReferenceType())
            registers.set(place, conformed(registers.get<Reference>(place), *type.asInterface()));
        place += registerSize;
    };
    if (!method->isStatic()) {
        if (!site.hasReceiver)
            throw VRuntimeException(misfitCallMessage(*method, *calledWithoutObject(*site.expectedType)));
        // A native method is handed a null receiver, as by a direct call, and reports it itself.
        if (registers.get<Reference>(place).isNull() && !asLibraryMethod(*method))
            return raiseNullReference(at, context, nullReceiver);
        conformNext(method->owner());
    } else if (site.hasReceiver) {
        // Without this the receiver would be taken for the first argument, and each argument for
        // the one after it.
        throw VRuntimeException(u"THE STATIC METHOD '" + method->toString() + u"' IS CALLED ON AN OBJECT");
    }
    for (const VParameter& parameter : method->parameters())
        conformNext(VClassRegistry::at(parameter.type->classId()));
    // The callee may be a native as well as a routine, and callAny tells them apart.
    return callAny(*method, at, registers, context);
}

/// An argument block is packed, so that holds when only the last argument is narrower than a register.
bool argumentsLieAsInRegisters(const VMethodLibrary& method)
{
    // A 4-byte argument followed by another puts the second at offset 4 of the block, but at
    // registerSize in the registers, so the test fails. An empty list is settled first because it
    // has no last element.
    const VParamList& parameters = method.parameters();
    return parameters.empty() ||
           parameters[parameters.size() - 1].frameIndex == static_cast<i32>((parameters.size() - 1) * registerSize);
}

// These two keep indirect calls out of the handlers, where a test takes any for a missed jump.

[[gnu::noinline]] u32 runNative(const VMethodLibrary& method, VObject* self, u8* arguments, u8* result)
{
    return method.call(self, arguments, result);
}

[[gnu::noinline]] u32 registerResult(VObject& object, const Instruction* at, VExecutionContext& context)
{
    object.registerWithGc();
    return resumeAt(at + 1, context);
}

// Gives a step result and dispatches nothing further, which is what ends the stepping.
u32 nativeReturn(const Instruction*, Registers, VExecutionContext&)
{
    return STEP_NATIVE_RETURN;
}

} // namespace

const VMethodLibrary* asLibraryMethod(const VMethodAbstract& method)
{
    const VMethodImplementation kind = method.getImplementationType();
    const bool isLibrary = kind == VMethodImplementation::LibraryValue || kind == VMethodImplementation::LibraryVoid;
    return isLibrary ? static_cast<const VMethodLibrary*>(&method) : nullptr;
}

const Instruction* nativeCallSite()
{
    // There are two because a return goes on at the position after the call: the first stands for
    // the call, and the second is the one that runs. They are static, so frames can keep pointing
    // to them.
    static constexpr Instruction callAndReturn[] = {{nativeReturn}, {nativeReturn}};
    return callAndReturn;
}

[[gnu::noinline]] u32 callAny(const VMethodAbstract& method, const Instruction* at, Registers registers,
                              VExecutionContext& context)
{
    // A routine is preferred to a native call. A method that has no routine and isn't a library
    // method can't be run, and is reported.
    if (method.routine) {
        const Instruction* entry = pushCall(*method.routine, registers.base + at->a, at, context);
        return entry ? resumeAt(entry, context) : reportStackOverflow();
    }
    const VMethodLibrary* native = asLibraryMethod(method);
    if (!native)
        return reportInvalidMethodType();
    const u32 status = context.callNative(at, *native, registers.base + at->a);
    return status == STEP_OK ? resumeAt(at + 1, context) : status;
}

u32 reportStackOverflow()
{
    runtimeError(u"CALL STACK OVERFLOW");
    return STEP_FATAL;
}

u32 reportNativeFailure()
{
    runtimeError(u"ERROR CALLING LIBRARY METHOD");
    return STEP_LIBRARY_CALL_FAILED;
}

u32 reportInvalidMethodType()
{
    runtimeError(u"INVALID METHOD TYPE");
    return STEP_INVALID_METHOD_TYPE;
}

namespace handlers {
namespace {

// The general way to call a native. Any status but STEP_OK becomes the result of this step, and
// the instruction after it isn't reached.
u32 callNative(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const u32 status = context.callNative(at, at->operand<const VMethodLibrary>(), registers.base + at->a);
    return status == STEP_OK ? pollAndDispatch(at + 1, registers, context) : status;
}

/// Calls a native of `Velt.Lang` with the registers as its argument block. It has read them when it writes its result.
template <class Result, bool hasReceiver>
u32 callInPlace(const Instruction* at, Registers registers, VExecutionContext& context)
{
    // The result is written to `first`, over the receiver or the first argument, so `self` is
    // taken out beforehand.
    u8* const first = registers.base + at->a;
    VObject* self = hasReceiver ? registers.get<Reference>(at->a).object() : nullptr;
    // Saved before control leaves the handler, as pushCall does for a routine.
    context.currentFrame().position = at;
    if (runNative(at->operand<const VMethodLibrary>(), self, hasReceiver ? first + registerSize : first, first) !=
        NATIVE_OK) [[unlikely]]
        return reportNativeFailure();
    if constexpr (std::is_same_v<Result, Reference>) {
        // A native may return an object that the collector doesn't know yet. It is registered
        // before the program goes on, and a null result needs nothing.
        VObject* object = registers.get<Reference>(at->a).object();
        if (object && !object->hasFlag(OBJECT_REGISTERED)) [[unlikely]]
            return registerResult(*object, at, context);
    } else if constexpr (std::is_integral_v<Result>) {
        // The native writes only as many bytes as Result has, and the rest of the register still
        // holds the argument. A u8 result of 1 over 0x1234 leaves 0x1201, and setting the register
        // again makes it 1.
        registers.set(at->a, registers.get<Result>(at->a));
    }
    return pollAndDispatch(at + 1, registers, context);
}

} // namespace

u32 callReference(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const auto& site = at->operand<const CallSite>();
    const VMethodAbstract* method = VClassRegistry::methodAt(registers.get<u32>(at->b));
    // Null for a native too, so calling one by reference goes through callReferenceChecked each
    // time.
    const Routine* callee = method ? method->routine : nullptr;
    // Register a is looked at only if the site has a receiver, since otherwise it holds an
    // argument or nothing.
    if (!callee || callee->signature != site.signature || (site.hasReceiver && !registers.object(at->a))) [[unlikely]]
        return callReferenceChecked(at, registers, context);
    return enter(*callee, at, registers, context);
}

Handler nativeCallFor(const VMethodLibrary& method)
{
    const auto inPlace = [&]<class Result>(Result) -> Handler {
        return method.isStatic() ? callInPlace<Result, false> : callInPlace<Result, true>;
    };
    // Only the general way checks the methods that are passed for their signatures.
    if (method.takesMethodReferences())
        return callNative;
    if (method.inPlaceHandler())
        return method.inPlaceHandler();
    // The registers can serve as the argument block only when both have the same layout. Classes
    // outside the core ones take the general way whatever their layout.
    if (method.owner().classId() >= coreClasses::count || !argumentsLieAsInRegisters(method))
        return callNative;
    // The type of `nullptr` is neither a reference nor an integer, so callInPlace leaves the
    // register alone after the call. Other results that aren't references are told apart by width
    // only, a float being moved as an integer of its size.
    if (method.type().isVoid())
        return inPlace(nullptr);
    return method.type().isReference() ? inPlace(Reference()) : forWidth(method.type().getValueSize(), inPlace);
}

u32 returnVoid(const Instruction*, Registers, VExecutionContext& context)
{
    return leave(context);
}

u32 returnValue(const Instruction* at, Registers registers, VExecutionContext& context)
{
    // Copies the whole register, so one handler does for results of every type.
    registers.set(0, registers.get<u64>(at->b));
    return leave(context);
}

u32 returnConstant(const Instruction* at, Registers registers, VExecutionContext& context)
{
    registers.set(0, at->wide);
    return leave(context);
}

// Reached when control runs off the end of such a method. It throws, because going back would
// leave the caller with whatever lies in register 0.
u32 missingReturn(const Instruction*, Registers, VExecutionContext& context)
{
    throw VRuntimeException(u"METHOD '" + context.currentFrame().routine->method.declarationText(true) +
                            u"' ENDED WITHOUT RETURNING A VALUE");
}

} // namespace handlers
} // namespace velt
