/*
 * Registers the boolean wrapper's members and turns booleans, methods and types into text.
 * `loadImplementation` must run before `initStaticAttributes`, since it obtains the two attribute
 * pointers that the latter stores through, and they are null until then.
 */
#include "corelib/Wrappers.h"

namespace velt {
namespace {

constexpr BoolByte toByte(bool value)
{
    return static_cast<BoolByte>(value);
}

constexpr bool isTrue(BoolByte value)
{
    // Any byte but 0 counts as true, so a 2 shows as "true".
    return value != toByte(false);
}

} // namespace

void VBoolean::loadImplementation()
{
    Members members(classId);
    members.instanceConstant<bool>(u"value");
    falseAttribute = members.staticConstant<bool>(u"FALSE");
    trueAttribute = members.staticConstant<bool>(u"TRUE");
    addConstructors(members);
    addToString(members);
    members.unaryOperator(u"!", [](const VBoolean& self) { return make(toByte(!isTrue(self.value()))); });
    addEquality(members);
    // Both operands arrive already evaluated, so neither operator skips its right side. The result
    // is a newly made wrapper, whereas equality gives a plain bool.
    addBinaryOperator(members, u"||", [](BoolByte a, BoolByte b) { return make(toByte(isTrue(a) || isTrue(b))); });
    addBinaryOperator(members, u"&&", [](BoolByte a, BoolByte b) { return make(toByte(isTrue(a) && isTrue(b))); });
    addStaticToString(members);
}

void VBoolean::initStaticAttributes()
{
    store(falseAttribute->staticAddress(), false);
    store(trueAttribute->staticAddress(), true);
}

std::u16string_view VBoolean::textOf(BoolByte value)
{
    return isTrue(value) ? u"true" : u"false";
}

BoolByte VBoolean::parse(std::u16string_view text)
{
    // The spelling must match exactly: "True" or "yes" gives false, not a failure.
    return toByte(text == u"true" || text == u"TRUE" || text == u"1");
}

std::u16string VMethod::textOf(MethodValue value)
{
    const VMethodAbstract* method = VClassRegistry::methodAt(static_cast<u32>(value));
    return method ? method->toString() : u"null";
}

std::u16string_view VTypeClass::textOf(TypeValue value)
{
    const auto id = static_cast<u32>(value);
    if (id >= VClassRegistry::classTable().size())
        return u"null";
    return VClassRegistry::at(id).name();
}

} // namespace velt
