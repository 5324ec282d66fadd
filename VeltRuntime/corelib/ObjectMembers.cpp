/*
 * Binds native code to the members of `Object`, `Array` and the exception classes, through
 * Members. `Object.copy` goes through copyOf, which has a quick path for plain objects and makes a
 * deep copy of the rest. The exception classes share one constructor template, and the three
 * subclasses register nothing but that constructor.
 */
#include "corelib/ObjectMembers.h"

#include "corelib/Members.h"
#include "vm/Collector.h"
#include "vm/VArray.h"
#include "vm/VException.h"
#include "vm/VString.h"

#include <algorithm>

namespace velt {
namespace {

template <class Exception>
void addExceptionConstructor(Members members)
{
    members.constructor({u"info"}, [](Exception& self, const VString& info) { self.setInfo(info); });
}

/// Most objects are attributes and nothing else, and own no other object. Those need no record of what was copied.
VObject* copyOf(const VObject& source)
{
    VClass& cls = *source.getClass();
    const auto isChild = [](const VAttribute* attribute) { return attribute->kind() == VeltAttributeType::Child; };
    // An object of a native subclass can hold more than its attributes, which a plain VObject
    // would lose, and a Child attribute owns an object that needs its own copy. Either one calls
    // for the deep copy.
    if (typeid(source) != typeid(VObject) || std::ranges::any_of(cls.referenceAttributes(), isChild))
        return ObjectMap::deepCopy(source);
    auto* copy = makeObject<VObject>(cls);
    source.copyAttributesTo(copy->attributes());
    return copy;
}

constexpr auto nativeToString = [](VObject*) { return VString::make(u"Object"); };
constexpr auto nativeCopy = [](const VObject& self) { return copyOf(self); };

} // namespace

void loadObjectMembers()
{
    Members members(coreClasses::Object);
    members.constructor({}, [](VObject*) {});
    members.virtualMethod(u"toString", {}, nativeToString);
    // This one isn't virtual: copyOf itself looks at the native type and the attributes of the
    // object.
    members.method(u"copy", {}, nativeCopy);
}

void loadArrayMembers()
{
    Members members(coreClasses::Array);
    members.instanceConstant<u32>(u"length");
    members.method(u"copy", {}, [](const VArray& self) { return self.shallowCopy(); });
    members.method(u"getMemorySize", {}, [](const VArray& self) { return self.byteSize(); });
}

void loadExceptionMembers()
{
    using namespace coreClasses;
    // The attribute is protected, so `getInfo` below is there to read it from elsewhere.
    libManager->addInstanceAttribute(&VClassRegistry::classAt(Exception), VAccess::Protected, String, u"info");
    Members members(Exception);
    addExceptionConstructor<VException>(members);
    members.method(u"getInfo", {}, [](const VException& self) { return objectAs<VString>(self.info().object()); });

    addExceptionConstructor<VExceptionDivideByZero>(Members(ExceptionDivideByZero));
    addExceptionConstructor<VExceptionIndexOutOfRange>(Members(ExceptionIndexOutOfRange));
    addExceptionConstructor<VExceptionNullReference>(Members(ExceptionNullReference));
}

} // namespace velt
