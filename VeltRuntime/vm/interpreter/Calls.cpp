#include "vm/interpreter/Calls.h"

#include "vm/interpreter/Conformance.h"

namespace velt {
namespace {

constexpr const char16_t* nullReceiver = u"NULL CURRENT OBJECT";

/// Zeroing a few registers too many is faster than counting them. Those above the locals hold nothing yet.
[[gnu::always_inline]] inline void zeroLocals(const Routine& routine, u8* registers)
{
    constexpr u32 stride = 4 * registerSize;
    for (Register place = routine.firstLocal, end = routine.firstOperand; place < end; place += stride)
        std::memset(registers + place, 0, stride);
}

/// Gives the callee's first instruction, or null when the stack is full.
[[gnu::always_inline]] inline const Instruction* pushCall(const Routine& callee, u8* calleeRegisters,
                                                          const Instruction* at, VExecutionContext& context)
{
    if (!context.hasRoomFor(callee, calleeRegisters)) [[unlikely]]
        return nullptr;
    const Instruction* entry = callee.instructions.data();
    if (!entry)
        __builtin_unreachable();
    context.currentFrame().position = at;
    context.pushFrame(callee, calleeRegisters);
    zeroLocals(callee, calleeRegisters);
    return entry;
}

[[gnu::always_inline]] inline u32 enter(const Routine& callee, const Instruction* at, Registers registers,
                                        VExecutionContext& context)
{
    const Registers calleeRegisters{registers.base + at->a};
    const Instruction* entry = pushCall(callee, calleeRegisters.base, at, context);
    return entry ? pollAndDispatch(entry, calleeRegisters, context) : reportStackOverflow();
}

[[gnu::always_inline]] inline u32 leave(VExecutionContext& context)
{
    const VFrame& caller = context.popFrame();
    return dispatch(caller.position + 1, Registers{caller.registers}, context);
}

/// For a method of any kind whose receiver and arguments have been checked.
[[gnu::noinline]] u32 callAny(const VMethodAbstract& method, const Instruction* at, Registers registers,
                              VExecutionContext& context)
{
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

bool fitsSite(const VMethodAbstract& method, const VType& expected)
{
    const VTypeList& types = *expected.getParameterTypes();
    if (method.isConstructor() || types.size() != method.parameters().size())
        return false;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (!haveSameRepresentation(types[i].classId(), method.parameters()[i].type->classId()))
            return false;
    }
    return haveSameRepresentation(expected.getReturnType()->classId(), method.type().classId());
}

/// The type rules let a reference to one method pass for a reference to a quite different one.
[[gnu::noinline]] u32 callReferenceChecked(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const auto& site = at->operand<const CallSite>();
    const VMethodAbstract* method = VClassRegistry::methodAt(registers.get<u32>(at->b));
    if (!method)
        return raiseNullReference(at, context, u"NULL METHOD REFERENCE");
    if (!fitsSite(*method, *site.expectedType))
        throw VRuntimeException(u"THE METHOD '" + method->toString() + u"' IS CALLED AS '" +
                                site.expectedType->toString() + u"'");

    Register place = at->a;
    const auto conformNext = [&](const VBaseClass& type) {
        if (type.isReferenceType())
            registers.set(place, conformed(registers.get<Reference>(place), *type.asInterface()));
        place += registerSize;
    };
    if (!method->isStatic()) {
        if (!site.hasReceiver || registers.get<Reference>(place).isNull())
            return raiseNullReference(at, context, nullReceiver);
        conformNext(method->owner());
    } else if (site.hasReceiver) {
        throw VRuntimeException(u"THE STATIC METHOD '" + method->toString() + u"' IS CALLED ON AN OBJECT");
    }
    for (const VParameter& parameter : method->parameters())
        conformNext(VClassRegistry::at(parameter.type->classId()));
    return callAny(*method, at, registers, context);
}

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
    static constexpr Instruction callAndReturn[] = {{nativeReturn}, {nativeReturn}};
    return callAndReturn;
}

u32 reportStackOverflow()
{
    runtimeError(u"CALL STACK OVERFLOW");
    return STEP_FATAL;
}

u32 reportInvalidMethodType()
{
    runtimeError(u"INVALID METHOD TYPE");
    return STEP_INVALID_METHOD_TYPE;
}

namespace handlers {

u32 callStaticMethod(const Instruction* at, Registers registers, VExecutionContext& context)
{
    return enter(at->operand<const Routine>(), at, registers, context);
}

u32 callMethod(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const auto receiver = registers.get<Reference>(at->b);
    if (!receiver.classObject()) [[unlikely]]
        return raiseNullReference(at, context, nullReceiver);
    registers.set(at->a, receiver);
    return enter(at->operand<const Routine>(), at, registers, context);
}

u32 callVirtual(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const auto receiver = registers.get<Reference>(at->b);
    VObject* object = receiver.object();
    if (!object) [[unlikely]]
        return raiseNullReference(at, context, nullReceiver);
    const VMethodAbstract& method = *object->getClass()->vTable()[at->c() + receiver.interfaceOffset()];
    registers.set(at->a, Reference(object));
    if (!method.routine) [[unlikely]]
        return callAny(method, at, registers, context);
    return enter(*method.routine, at, registers, context);
}

u32 callReference(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const auto& site = at->operand<const CallSite>();
    const VMethodAbstract* method = VClassRegistry::methodAt(registers.get<u32>(at->b));
    const Routine* callee = method ? method->routine : nullptr;
    if (!callee || callee->signature != site.signature || (site.hasReceiver && !registers.object(at->a))) [[unlikely]]
        return callReferenceChecked(at, registers, context);
    return enter(*callee, at, registers, context);
}

u32 callNative(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const u32 status = context.callNative(at, at->operand<const VMethodLibrary>(), registers.base + at->a);
    return status == STEP_OK ? pollAndDispatch(at + 1, registers, context) : status;
}

u32 returnVoid(const Instruction*, Registers, VExecutionContext& context)
{
    return leave(context);
}

u32 returnValue(const Instruction* at, Registers registers, VExecutionContext& context)
{
    registers.set(0, registers.get<u64>(at->b));
    return leave(context);
}

u32 returnConstant(const Instruction* at, Registers registers, VExecutionContext& context)
{
    registers.set(0, at->wide);
    return leave(context);
}

u32 missingReturn(const Instruction*, Registers, VExecutionContext& context)
{
    throw VRuntimeException(u"METHOD '" + context.currentFrame().routine->method.declarationText(true) +
                            u"' ENDED WITHOUT RETURNING A VALUE");
}

} // namespace handlers
} // namespace velt
