// Constants, locals, attributes and statics, and the conversions of references.
#include "vm/verifier/Translator.h"

#include "vm/interpreter/Data.h"

#include <algorithm>

namespace velt {
namespace {

using Kind = ValueType::Kind;

// Gives the attribute back unchanged, so that callers can wrap a lookup in it and go on with the
// result.
const VAttribute& withWidth(const VAttribute& attribute, u32 width)
{
    if (attribute.type().getValueSize() != width || attribute.type().isVoid())
        refuse(u"THE INSTRUCTION DOES NOT FIT THE SIZE OF THE ATTRIBUTE");
    return attribute;
}

/// Native code relies on its constants: on the length of an array, for one.
void requireWritable(const VAttribute& attribute)
{
    // Both conditions must hold for a refusal, so a constant whose owner isn't a library class
    // passes this check.
    if (attribute.type().constKind() != VConstKind::None && attribute.owner().isLibrary())
        refuse(u"THE ATTRIBUTE IS CONSTANT");
}

// Gives the attribute that begins exactly at the offset, or null.
const VAttribute* attributeAtOffset(const VClass& cls, u64 offset)
{
    // Instance data grows from ancestor to descendant, so the highest class whose data reaches
    // past the offset is the one to search. If a parent has 16 bytes and its child 32, offset 8
    // leads to the parent and offset 24 to the child.
    const VClass& owner = cls.highestAncestor([&](const VClass& each) { return offset < each.instanceDataSize(); });
    const OwnedAttributes& own = owner.instanceAttributes();
    // The binary search relies on the attributes being sorted by ascending offset.
    const auto found =
        std::partition_point(own.begin(), own.end(), [offset](const auto& a) { return a->offset() < offset; });
    // The search stops at the first attribute that isn't below the offset, which need not be a
    // match. With attributes at 8 and 16, offset 12 stops at 16 and gives null.
    return found != own.end() && (*found)->offset() == offset ? found->get() : nullptr;
}

/// `Aligned` is what the step takes an aligned reference for.
template <template <class> class Step, class Aligned>
Handler handlerFor(const VAttribute& attribute)
{
    using namespace handlers;
    if (!attribute.type().isReference())
        return ofWidth<Step>(attribute.type().getValueSize());
    // With references of eight bytes, an attribute at offset 16 takes the aligned step, and one at
    // offset 12 the unaligned one.
    return attribute.offset() % sizeof(Reference) == 0 ? single<Step<Aligned>> : single<Step<UnalignedReference>>;
}

} // namespace

/// The copy has the low bytes of the operand, which stays as it was.
void Translator::duplicate(u32 width)
{
    requireAnyNumber(0);
    stack_->duplicate();
    // The copy is now operand 0, so only it is cut down. An operand no wider than asked keeps its
    // own width.
    if (stack_->at(0).type.width > width)
        stack_->convert(0, ValueType::number(width), truncation(width).handler);
}

void Translator::pushConstant()
{
    const u32 width = operandWidth(opcodeOperandKinds[current().opcode][0]);
    // Methods are pushed as four-byte indexes, so a four-byte zero keeps a kind of its own instead
    // of being settled as a number here.
    const bool couldBeMethod = width == sizeof(u32) && current().operand == 0;
    stack_->pushConstant(couldBeMethod ? ValueType{Kind::Zero, sizeof(u32)} : ValueType::number(width),
                         current().operand);
}

void Translator::pushSelf()
{
    // A static method has no current object, so null stands in its place.
    if (method_.isStatic())
        pushNull();
    else
        stack_->pushRegister(self().type, 0);
}

void Translator::pushString()
{
    const auto& pool = method_.owner().asClass()->stringPool();
    if (current().operand >= pool.size())
        refuse(u"THE INDEX IS OUTSIDE THE STRING POOL");
    // The constant holds the bits of the reference itself, so the string must stay where it is for
    // as long as the translated code can run.
    stack_->pushConstant(ValueType::object(coreClasses::String), bitsOf(Reference(pool[current().operand].get())));
}

void Translator::pushMethod()
{
    const VMethodAbstract& named = methodOperand();
    if (named.isConstructor())
        refuse(u"A CONSTRUCTOR IS USED AS A METHOD REFERENCE");
    // This is a reference to the slot in the cache, so the assignment below fills it, and later
    // uses of the same method share one type.
    const VType*& type = methodTypes_[named.index()];
    if (!type)
        type = &keep(VTypeMethodRef::fromMethod(named));
    stack_->pushConstant(ValueType::of(*type), named.index());
}

/// A narrower load reads the low bytes of what the local holds.
void Translator::loadLocal(u32 width)
{
    const Local& local = locals_.at(current().operand, width);
    stack_->pushRegister(local.type, local.place);
    if (local.type.width > width)
        stack_->convert(0, ValueType::number(width), truncation(width).handler);
}

/// Writes the low bytes of the operand, which stays as it was, and leaves the bytes of the local above them.
void Translator::storeLocal(u32 width)
{
    Local& local = locals_.at(current().operand, width);
    if (local.declared)
        require(0, *local.declared, Fit::Kept);
    else
        local.isReference ? requireReference(0) : requireAnyNumber(0);
    noteCopied(0);
    const ValueType stored = stack_->at(0).type;
    // Where the next instruction drops all operands, the store is told that the others needn't be
    // preserved.
    const bool areOthersUsed = !listing_.ignoresOperandsAt(position_ + 1);
    if (local.isReference) {
        stack_->storeTop(local.place, areOthersUsed);
        locals_.noteStore(local, stored);
    } else if (local.type.width > width) {
        // The test above looks at the width of what the local holds now, not at the local's full
        // size. An eight-byte local last noted as holding a one-byte number takes a two-byte store
        // without any masking.
        storeLowBytes(local, width);
    } else if (stored.width > width) {
        stack_->storeTopConverted(local.place, truncation(width).handler, areOthersUsed);
        locals_.noteStore(local, ValueType::number(width));
    } else {
        stack_->storeTop(local.place, areOthersUsed);
        // Only a local of four bytes can hold a method.
        locals_.noteStore(local, width == sizeof(u32) ? stored : ValueType::number(stored.width));
    }
}

// Computes (operand & low) | (local & ~low) in 64 bits. Storing one byte 0xAB into a local that
// holds 0x1122 gives 0xAB | 0x1100, which is 0x11AB.
void Translator::storeLowBytes(Local& local, u32 width)
{
    using namespace operators;
    // For a width of 2 the shift is 48, which leaves 0xFFFF. A width of 0 would shift by 64, which
    // is undefined, so it must not get here.
    const u64 low = ~u64{0} >> (64 - 8 * width);
    const BinaryOperation& mask = *bitwise<BitAnd>[3];
    stack_->duplicate();
    stack_->pushConstant(ValueType::number(sizeof(u64)), low);
    emitBinary(mask);
    stack_->pushRegister(local.type, local.place);
    stack_->pushConstant(ValueType::number(sizeof(u64)), ~low);
    emitBinary(mask);
    emitBinary(*bitwise<BitOr>[3]);
    // The original operand still lies beneath the combined value, so the others count as used. The
    // pop that follows uncovers it again.
    stack_->storeTop(local.place, true);
    stack_->popOperands(1);
    locals_.noteStore(local, ValueType::number(local.width));
}

const VAttribute& Translator::ownAttribute(u32 width) const
{
    const VAttribute* attribute = attributeAtOffset(*self().type.descriptor().asClass(), current().operand);
    if (!attribute)
        refuse(u"NO ATTRIBUTE LIES AT THE OFFSET");
    requireAccess(*attribute);
    return withWidth(*attribute, width);
}

void Translator::loadSelf(u32 width)
{
    const VAttribute& attribute = ownAttribute(width);
    pushSelf();
    emitLoad(attribute);
}

void Translator::storeSelf(u32 width)
{
    const VAttribute& attribute = ownAttribute(width);
    // The object goes on top of the value, which is the order that emitStore expects: object at 0,
    // value at 1.
    pushSelf();
    emitStore(attribute);
}

void Translator::loadAttribute()
{
    emitLoad(attributeOperand(false));
}

void Translator::storeAttribute()
{
    emitStore(attributeOperand(false));
}

void Translator::emitLoad(const VAttribute& attribute)
{
    requireInstance(0, attribute.owner().classId());
    const Handler handler = handlerFor<handlers::LoadAttribute, u64>(attribute);
    // The instruction is built before the call to produce, so it names the object's register while
    // the object is still an operand.
    stack_->produce(1, ValueType::of(attribute.type()), {handler, 0, stack_->registerOf(0), attribute.offset()});
}

void Translator::emitStore(const VAttribute& attribute)
{
    const VType& type = attribute.type();
    requireWritable(attribute);
    requireInstance(0, attribute.owner().classId());
    require(1, type, Fit::Kept);
    noteCopied(1);
    const Handler handler = handlerFor<handlers::StoreAttribute, Reference>(attribute);
    stack_->emit({handler, stack_->registerOf(1), stack_->registerOf(0), attribute.offset()});
    // Only the object is popped. The stored value stays as the top operand.
    stack_->popOperands(1);
}

void Translator::loadStatic(u32 width)
{
    const VAttribute& attribute = withWidth(attributeOperand(true), width);
    stack_->produce(0, ValueType::of(attribute.type()),
                    {handlers::ofWidth<handlers::LoadStatic>(width), 0, 0, bitsOf(attribute.staticAddress())});
}

void Translator::storeStatic(u32 width)
{
    const VAttribute& attribute = withWidth(attributeOperand(true), width);
    requireWritable(attribute);
    require(0, attribute.type(), Fit::Kept);
    noteCopied(0);
    // Nothing is popped, so the value stays on the stack, as with a store to an instance
    // attribute.
    stack_->emit(
        {handlers::ofWidth<handlers::StoreStatic>(width), stack_->registerOf(0), 0, bitsOf(attribute.staticAddress())});
}

void Translator::addInterfaceOffset()
{
    requireReference(0);
    const ValueType source = stack_->at(0).type;
    const auto offset = static_cast<u32>(current().operand);
    // Without a known type there is nothing in which to look the offset up, so such a reference
    // passes unchanged. A zero offset is ignored only for a source that isn't a class.
    if (source.kind != Kind::Typed || (offset == 0 && !source.descriptor().asClass()))
        return;
    // No block begins where an interface without methods does. The next use of such a reference checks it.
    if (const VInterface* target = interfaceAt(source.descriptor(), offset))
        stack_->convert(0, ValueType::object(target->classId()), handlers::addInterfaceOffset, offset);
    else
        stack_->setType(0, {Kind::AnyReference, sizeof(Reference)});
}

void Translator::castReference()
{
    // Classes pass this too, as the use of asClass on the target below shows, so null is left for
    // primitives.
    const VInterface* target = classOperand(current().operand).asInterface();
    if (!target)
        refuse(u"A REFERENCE IS CAST TO A PRIMITIVE");
    requireReference(0);
    // A cast to the very class or interface is proved, since even the element of an array is conformed to what is
    // expected of it where it is read. A class to one of its ancestors only changes what the value is used as.
    const ValueType& source = stack_->at(0).type;
    if (source.kind == Kind::Typed && source.classId == target->classId())
        return;
    // A type that is merely expected hasn't been proved, so it can't justify skipping the check.
    // Interfaces on either side are left to the handler as well.
    if (source.kind == Kind::Typed && !source.isExpected && target->asClass() && source.descriptor().asClass() &&
        source.descriptor().inheritsFrom(target->classId()))
        return stack_->setType(0, ValueType::object(target->classId()));
    // What remains, such as a cast to a descendant or of a reference without a known type, is
    // decided at run time against the target, whose address travels in the instruction.
    stack_->convert(0, ValueType::object(target->classId()), handlers::castReference, bitsOf(target));
}

} // namespace velt
