// What an instruction may ask of its operands, on the stack and in the code.
#include "vm/verifier/Translator.h"

#include "velt/Text.h"
#include "vm/interpreter/Data.h"

namespace velt {

using Kind = ValueType::Kind;

// Depth 0 is the top of the stack. The operand may be converted in place, so the caller should
// read its type again afterwards.
void Translator::require(std::size_t depth, const VType& type, Fit fit)
{
    if (type.isVoid())
        refuse(u"INVALID VOID TYPE ENCOUNTERED");
    if (type.isReference())
        requireInstance(depth, type.classId());
    else if (type.classId() == coreClasses::methodId)
        requireMethod(depth);
    else if (fit == Fit::Narrowed)
        requireNumber(depth, type.getValueSize());
    else
        requireAnyNumber(depth);

    // The value of an assignment is used with the type that was written, which a new array of arrays doesn't show.
    const ValueType& actual = stack_->at(depth).type;
    // Reads the type left by the checks above, which may have replaced it. A null keeps its own
    // kind.
    if (type.getElementType() && actual.kind == Kind::Typed)
        stack_->setType(depth, ValueType::of(type));
}

void Translator::requireNumber(std::size_t depth, u32 width)
{
    requireAnyNumber(depth);
    // Only a wider operand needs work: 4 bytes used as 1 are truncated, while 1 byte used as 4 is
    // already zero-extended in its register.
    if (stack_->at(depth).type.width > width)
        stack_->convert(depth, ValueType::number(width), truncation(width).handler);
}

void Translator::requireAnyNumber(std::size_t depth)
{
    // Comes first, so that a mixed operand is refused with the message that explains it.
    refuseIfMixed(depth);
    if (stack_->at(depth).type.isReference())
        refuse(u"A REFERENCE IS USED AS A NUMBER");
}

void Translator::refuseIfMixed(std::size_t depth)
{
    if (stack_->at(depth).type.kind == Kind::Mixed)
        refuse(u"THE OPERAND IS A REFERENCE ON ONE PATH HERE AND A NUMBER ON ANOTHER");
}

void Translator::requireMethod(std::size_t depth)
{
    refuseIfMixed(depth);
    const ValueType& actual = stack_->at(depth).type;
    // A value known to be zero passes as well as a method reference does.
    if (actual.kind != Kind::Method && !actual.isAlwaysZero())
        refuse(u"METHOD REFERENCE TYPE EXPECTED ERROR");
}

// Afterwards the operand is a reference or null; anything that can't become one is refused.
void Translator::requireReference(std::size_t depth)
{
    refuseIfMixed(depth);
    const ValueType& actual = stack_->at(depth).type;
    if (actual.kind == Kind::Method) {
        // The type rules accept a method reference as an `Object`, so it becomes one.
        requireMethod(depth);
        stack_->convert(depth, ValueType::object(coreClasses::Method), handlers::boxMethod);
    } else if (!actual.isReference() && actual.kind != Kind::Null) {
        refuse(u"OBJECT REFERENCE TYPE EXPECTED ERROR");
    }
}

Translator::InstanceFit Translator::fitAsInstance(const ValueType& actual, const VInterface& wanted) const
{
    // What the types prove needs no check when the code runs.
    if (actual.isInstanceOf(wanted))
        return InstanceFit::Proved;
    // An expected class is checked, since an array of another type may have given the object.
    const bool areClasses = actual.kind == Kind::Typed && actual.descriptor().asClass() && wanted.asClass();
    // Of two classes, one must inherit from the other for an object to be both. An Animal used as
    // a Dog is left to a check at run time, since it may be a Dog, but a Cat used as a Dog is
    // refused here. With an interface on either side nothing can be ruled out, so that is checked
    // at run time too.
    if (areClasses && !wanted.inheritsFrom(actual.classId) && !actual.isExpected)
        refuse(
            concatStrings(u"AN OBJECT OF CLASS '", actual.descriptor().name(), u"' IS USED AS '", wanted.name(), u"'"));
    return InstanceFit::Checked;
}

void Translator::requireInstance(std::size_t depth, u32 classId)
{
    requireReference(depth);
    // Read only now, since `requireReference` may have boxed a method and so changed the type. It
    // is a copy, because the stack entry can be replaced below.
    const ValueType actual = stack_->at(depth).type;
    const VInterface& wanted = *VClassRegistry::at(classId).asInterface();
    // The handler gets the wanted type as its constant, and from here on the operand counts as an
    // instance of it.
    if (fitAsInstance(actual, wanted) == InstanceFit::Checked)
        return stack_->convert(depth, ValueType::object(classId), handlers::conform, bitsOf(&wanted));
    // A proved operand takes on the interface as its type without any conversion. Where a class is
    // wanted it keeps its narrower one: a Dog passed as an Animal stays known as a Dog.
    if (!wanted.asClass() && actual.kind != Kind::Null)
        stack_->setType(depth, ValueType::object(classId));
}

void Translator::noteCopied(std::size_t depth)
{
    if (stack_->at(depth).type.isUntouched)
        stack_->setType(depth, reachable(stack_->at(depth).type));
}

void Translator::requireArguments(const VMethodAbstract& callee)
{
    // The last argument lies on top, so the first of three is at depth 2. Conversions happen in
    // place, which keeps the remaining depths valid.
    std::size_t depth = callee.parameters().size();
    for (const VParameter& parameter : callee.parameters())
        require(--depth, *parameter.type);
}

bool Translator::mayAccess(const VClassMember& member) const
{
    // What counts is the class that owns the method being verified, not the class of the object
    // accessed.
    return isAccessible(method_.owner().classId(), member.owner().classId(), member.access());
}

void Translator::requireAccess(const VClassMember& member) const
{
    if (!mayAccess(member))
        refuse(concatStrings(u"ACCESS DENIED TO '", member.owner().name(), u'.', member.name(), u"'"));
}

VOperand Translator::self() const
{
    // Without a receiver, register 0 goes to the first parameter or local instead.
    if (method_.isStatic())
        refuse(u"A STATIC METHOD HAS NO CURRENT OBJECT");
    return {ValueType::object(method_.owner().classId()), false, 0};
}

const VMethodAbstract& Translator::methodOperand() const
{
    const VMethodAbstract* method = VClassRegistry::methodAt(static_cast<u32>(current().operand));
    if (!method)
        refuse(u"THE OPERAND NAMES NO METHOD");
    // Checked here, so that whoever takes the operand from this method needs no access check of
    // its own.
    requireAccess(*method);
    return *method;
}

const VAttribute& Translator::attributeOperand(bool isStatic) const
{
    const VAttribute* attribute = VClassRegistry::attributeAt(static_cast<u32>(current().operand));
    // A void attribute has no value to read or write, so it is refused like an unknown one.
    if (!attribute || attribute->type().isVoid())
        refuse(u"THE OPERAND NAMES NO ATTRIBUTE");
    if (attribute->isStatic() != isStatic)
        refuse(isStatic ? u"ATTRIBUTE IS NOT STATIC" : u"ATTRIBUTE IS STATIC");
    requireAccess(*attribute);
    return *attribute;
}

const VBaseClass& Translator::classOperand(u64 classId) const
{
    // Compared in 64 bits before the id is narrowed, so that 2^32 + 5 is refused and not taken for
    // 5.
    if (classId == coreClasses::voidId || classId >= VClassRegistry::classTable().size())
        refuse(u"THE OPERAND NAMES NO CLASS");
    return VClassRegistry::at(static_cast<u32>(classId));
}

} // namespace velt
