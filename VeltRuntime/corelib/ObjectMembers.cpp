#include "corelib/ObjectMembers.h"

#include "corelib/Members.h"
#include "vm/VArray.h"
#include "vm/VException.h"
#include "vm/VString.h"

namespace velt {
namespace {

constexpr auto nativeToString = [](VObject*) { return VString::make(u"Object"); };
constexpr auto nativeCopy = [](const VObject& self) { return ObjectMap::deepCopy(self); };

template <class Exception>
void addExceptionConstructor(Members members)
{
    members.constructor({u"info"}, [](Exception& self, const VString& info) { self.setInfo(info); });
}

} // namespace

void loadObjectMembers()
{
    Members members(coreClasses::Object);
    members.constructor({}, [](VObject*) {});
    members.virtualMethod(u"toString", {}, nativeToString);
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
    libManager->addInstanceAttribute(&VClassRegistry::classAt(Exception), VAccess::Protected, String, u"info");
    Members members(Exception);
    addExceptionConstructor<VException>(members);
    members.method(u"getInfo", {}, [](const VException& self) { return objectAs<VString>(self.info().object()); });

    addExceptionConstructor<VExceptionDivideByZero>(Members(ExceptionDivideByZero));
    addExceptionConstructor<VExceptionIndexOutOfRange>(Members(ExceptionIndexOutOfRange));
    addExceptionConstructor<VExceptionNullReference>(Members(ExceptionNullReference));
}

} // namespace velt
