#include "model/VAttribute.h"

#include "model/VClassRegistry.h"

namespace velt {
namespace {

bool isIntegral(u32 classId)
{
    return classId != coreClasses::charId && classId != coreClasses::typeId &&
           operandTypeOf(classId) >= VOperandType::SByte && operandTypeOf(classId) <= VOperandType::ULong;
}

} // namespace

u8* VAttribute::staticAddress() const
{
    const VClass* cls = owner().asClass();
    if (!cls)
        throw VRuntimeException(u"INVALID OWNER CLASS POINTER ENCOUNTERED");
    if (!cls->staticMemory() || offset_ + type().getValueSize() > cls->staticSize())
        throw VRuntimeException(u"STATIC ATTRIBUTE MEMORY - OUT OF BOUNDS ERROR");
    return cls->staticMemory() + offset_;
}

std::optional<u64> VAttribute::getStaticIntegralValue() const
{
    if (!isStatic())
        return runtimeError(u"ATTRIBUTE IS NOT STATIC");
    if (holdsReference())
        return runtimeError(u"ATTRIBUTE IS NOT A PRIMITIVE");
    if (!isIntegral(type().classId()))
        return runtimeError(u"ATTRIBUTE IS NOT A PRIMITIVE INTEGRAL");
    u64 value = 0;
    std::memcpy(&value, staticAddress(), type().getValueSize());
    return value;
}

std::optional<std::u16string> VAttribute::getStaticStringValue() const
{
    if (!isStatic())
        return runtimeError(u"ATTRIBUTE IS NOT STATIC");
    if (!holdsReference())
        return runtimeError(u"ATTRIBUTE IS NOT A REFERENCE");
    if (type().classId() != coreClasses::String)
        return runtimeError(u"ATTRIBUTE IS NOT A STRING");
    const VObject* string = load<Reference>(staticAddress()).object();
    return string ? string->getText() : throw VRuntimeException(u"NULL STRING REFERENCE ENCOUNTERED");
}

} // namespace velt
