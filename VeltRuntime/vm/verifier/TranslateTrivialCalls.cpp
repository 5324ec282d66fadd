// Calls of trivial methods, which become the access that the method makes.
//
// A direct call qualifies, since it runs the very method that it names, whatever overrides it. So does a virtual call
// where no class below the receiver's puts another method in the slot, in a program to which no class will be added.
// What the method does is read from its own translation, so that it has been checked as every method is, and its
// registers are known: the receiver in the first, and the argument in the second.
#include "vm/verifier/Translator.h"

#include "vm/interpreter/Control.h"
#include "vm/interpreter/Inlined.h"

namespace velt {
namespace {

using Kind = TrivialBody::Kind;

/// The load of an argument, the store and the end of the method, with room to spare.
constexpr std::size_t longestTrivialCode = 16;

/// The step `To<T>` for the handler of `From<T>`, or null.
template <template <class> class From, template <class> class To, class... Types>
Handler counterpartOf(Handler handler)
{
    Handler found = nullptr;
    ((found = handler == handlers::single<From<Types>> ? handlers::single<To<Types>> : found), ...);
    return found;
}

// A callee's own current object is never null, so a trivial call in its body is as good as the access.

Handler getterFor(Handler load)
{
    using namespace handlers;
    const Handler found = counterpartOf<LoadAttribute, GetAttribute, u8, u16, u32, u64, UnalignedReference>(load);
    return found ? found : counterpartOf<GetAttribute, GetAttribute, u8, u16, u32, u64, UnalignedReference>(load);
}

Handler setterFor(Handler store)
{
    using namespace handlers;
    const Handler found =
        counterpartOf<StoreAttribute, SetAttribute, u8, u16, u32, u64, Reference, UnalignedReference>(store);
    return found ? found
                 : counterpartOf<SetAttribute, SetAttribute, u8, u16, u32, u64, Reference, UnalignedReference>(store);
}

bool mayBeTrivial(const VMethodAbstract& method)
{
    if (method.getImplementationType() != VMethodImplementation::Bytecode || method.isStatic() ||
        method.isConstructor())
        return false;
    const auto& bytecode = static_cast<const VMethodBytecode&>(method);
    return bytecode.code().size() <= longestTrivialCode && bytecode.handlerMaps.empty();
}

std::optional<TrivialBody> bodyOf(const Routine& routine)
{
    constexpr Register self = 0;
    constexpr Register firstArgument = registerSize;
    const std::vector<Instruction>& code = routine.instructions;
    if (code.size() == 1 && code[0].handler == handlers::returnVoid)
        return TrivialBody{Kind::Nothing};
    if (code.size() == 1 && code[0].handler == handlers::returnConstant)
        return TrivialBody{Kind::Constant, handlers::moveConstant, code[0].wide};
    if (code.size() != 2 || code[0].b != self)
        return std::nullopt;

    const Instruction& access = code[0];
    const Instruction& end = code[1];
    const Handler getter = getterFor(access.handler);
    if (getter && end.handler == handlers::returnValue && end.b == access.a)
        return TrivialBody{Kind::Get, getter, access.wide};
    const Handler setter = setterFor(access.handler);
    if (setter && end.handler == handlers::returnVoid && access.a == firstArgument &&
        routine.method.parameters().size() == 1)
        return TrivialBody{Kind::Set, setter, access.wide};
    return std::nullopt;
}

} // namespace

/// Null for a method that isn't trivial, or that is still being translated for this, as one that calls itself is.
const TrivialBody* Translator::trivialBodyOf(const VMethodAbstract& callee)
{
    TrivialMethods& known = signatures_.trivialMethods;
    if (!mayBeTrivial(callee) || known.depth == TrivialMethods::deepest)
        return nullptr;
    // Translating the callee may add entries, which moves none.
    const auto [entry, isNew] = known.bodies.try_emplace(&callee);
    std::optional<TrivialBody>& body = entry->second;
    if (isNew) {
        Routine scratch(static_cast<const VMethodBytecode&>(callee));
        ++known.depth;
        try {
            translate(scratch, signatures_, {});
            body = bodyOf(scratch);
        } catch (const Refusal&) {
            // Its own translation reports what is wrong with it.
        }
        --known.depth;
    }
    return body ? &*body : nullptr;
}

/// Whether a virtual call of this method, on a receiver that is proved to be of its type, can only call the method.
bool Translator::runsOnlyItself(const VMethodAbstract& callee, const ValueType& receiver, u32 slot)
{
    TrivialMethods& known = signatures_.trivialMethods;
    if (!known.knowsAllClasses || receiver.kind != ValueType::Kind::Typed || receiver.isExpected ||
        !mayBeTrivial(callee))
        return false;
    const VClass* cls = receiver.descriptor().asClass();
    if (!cls)
        return false;
    const auto [entry, isNew] = known.isSlotFinal.try_emplace({cls, slot}, true);
    if (isNew) {
        for (const auto& descriptor : VClassRegistry::classTable()) {
            const VClass* other = descriptor->asClass();
            if (other && other->descendsFrom(*cls) && other->vTable()[slot] != &callee)
                entry->second = false;
        }
    }
    return entry->second;
}

/// Emits the access in place of a call that has been admitted with its receiver proved to be of the callee's class, and
/// leaves the operands where they are. It checks nothing, so that it can't check less than the call.
bool Translator::inlineTrivialCall(const VMethodAbstract& callee, Receiver receiver)
{
    const TrivialBody* body = receiver != Receiver::None ? trivialBodyOf(callee) : nullptr;
    if (!body)
        return false;
    const bool isOnSelf = receiver == Receiver::Self;
    const std::size_t count = callee.parameters().size() + (isOnSelf ? 0 : 1);
    const Register object = isOnSelf ? static_cast<Register>(self().value) : stack_->registerOf(count - 1);

    switch (body->kind) {
    case Kind::Get:
        stack_->produce(count, ValueType::of(callee.type()), {body->handler, 0, object, body->wide});
        return true;
    case Kind::Set:
        stack_->emit({body->handler, stack_->registerOf(0), object, body->wide});
        break;
    case Kind::Nothing:
        stack_->emit({handlers::checkNotNull, 0, object, bitsOf(nullReceiver)});
        break;
    case Kind::Constant:
        // In a register, as the result of the call was, so that nothing after it is decided by its value.
        stack_->emit({handlers::checkNotNull, 0, object, bitsOf(nullReceiver)});
        stack_->produce(count, ValueType::of(callee.type()), {body->handler, 0, 0, body->wide});
        return true;
    }
    stack_->popOperands(count);
    return true;
}

} // namespace velt
