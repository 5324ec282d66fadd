/*
 * Holds the parts of moving, converting and creating values that are too long or too rare for the
 * inlined steps. The shared loads and stores take over from those steps with the same instruction
 * and finish it. Conversions share one template that settles the simple cases itself and calls a
 * checking function for the rest. Whatever creates an object here, apart from strings, goes
 * through one function that also registers it with the collector.
 */
#include "vm/interpreter/Data.h"

#include "vm/Collector.h"
#include "vm/VString.h"
#include "vm/interpreter/Conformance.h"

namespace velt {
namespace {

// Never returns null: a class without a factory, or whose factory gives nothing, ends in the
// exception below.
[[gnu::noinline]] VObject* instantiate(VClass& cls)
{
    VObject* object = nullptr;
    if (cls.factory() == &VObject::createInstance)
        object = makeObject<VObject>(cls);
    else if (cls.factory())
        object = cls.factory()(&cls);
    if (!object)
        throw VRuntimeException(u"UNABLE TO CREATE AN OBJECT OF CLASS '" + cls.name() + u"'");
    // A factory may have registered its object already, so the flag keeps that from happening
    // twice.
    if (!object->hasFlag(OBJECT_REGISTERED))
        object->registerWithGc();
    return object;
}

[[gnu::noinline]] Reference castOrNull(Reference reference, const VInterface& type)
{
    return conformTo(reference, type).value_or(Reference());
}

[[gnu::noinline]] VObject* prepend(char16_t first, const VString& rest)
{
    return VString::join(first, rest);
}

} // namespace

namespace handlers {
namespace {

// The checking function is a template argument, so that the two instructions differ only in what a
// mismatch does: one throws, the other gives null.
template <Reference (*convert)(Reference, const VInterface&)>
[[gnu::always_inline]] inline u32 convertReference(const Instruction* at, Registers registers,
                                                   VExecutionContext& context)
{
    VObject* object = registers.get<Reference>(at->b).object();
    const auto& type = at->operand<const VInterface>();
    // Null and an object of exactly this class need no check. Both come out with no interface
    // offset, even if the source had one.
    const bool isExact = !object || object->getClass() == &type;
    return produce(isExact ? Reference(object) : convert(Reference(object), type), at, registers, context);
}

} // namespace

u32 loadSharedAttribute(const Instruction* at, Registers registers, VExecutionContext& context)
{
    // The object needs no null test, as the step that hands over to this has made it.
    const VObject& object = *registers.object(at->b);
    registers.set(at->a, object.loadSharedReference(object.attributes() + at->c()));
    return resumeAt(at + 1, context);
}

u32 storeSharedAttribute(const Instruction* at, Registers registers, VExecutionContext& context)
{
    VObject& object = *registers.object(at->b);
    // Here register a is the source. This is reached while the collector marks, or when other
    // threads could see a half-written slot, so a plain store won't do.
    storeReference(object, object.attributes() + at->c(), registers.get<Reference>(at->a));
    return resumeAt(at + 1, context);
}

u32 addInterfaceOffset(const Instruction* at, Registers registers, VExecutionContext& context)
{
    return produce(registers.get<Reference>(at->b).advancedBy(at->c()), at, registers, context);
}

u32 conform(const Instruction* at, Registers registers, VExecutionContext& context)
{
    return convertReference<conformed>(at, registers, context);
}

u32 castReference(const Instruction* at, Registers registers, VExecutionContext& context)
{
    return convertReference<castOrNull>(at, registers, context);
}

[[gnu::noinline]] u32 allocate(const Instruction* at, Registers registers, VExecutionContext& context)
{
    // Register b, which holds the cell size when AllocatePlain hands over to this, isn't needed.
    // The object is in the frame before resumeAt may poll.
    registers.set(at->a, Reference(instantiate(at->operand<VClass>())));
    return resumeAt(at + 1, context);
}

u32 boxMethod(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const u32 method = registers.get<u32>(at->b);
    // Method 0 stands for none and becomes a null reference without creating an object.
    VObject* box = method != 0 ? instantiate(VClassRegistry::classAt(coreClasses::Method)) : nullptr;
    if (box)
        store(box->attributes(), method);
    return produce(Reference(box), at, registers, context);
}

u32 joinCharAndString(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const auto* string = static_cast<const VString*>(registers.object(at->c()));
    if (!string)
        return raiseNullReference(at, context, u"NULL STRING REFERENCE");
    // The new string goes into the frame before the poll that has to follow an allocation.
    registers.set(at->a, Reference(prepend(registers.get<char16_t>(at->b), *string)));
    return pollAndDispatch(at + 1, registers, context);
}

} // namespace handlers
} // namespace velt
