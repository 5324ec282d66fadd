/*
 * Gets a callback run at shutdown by parking an object in a private static attribute, whose
 * emptying destroys the object and so makes the call.
 */
#include "common/Members.h"

#include <bit>

namespace velt {
namespace {

class Sentinel : public VObject {
public:
    explicit Sentinel(void (*action)()) : VObject(libManager->getClass(libManager->classId_Object())), action_(action)
    {
    }
    ~Sentinel() override { action_(); }

private:
    void (*action_)();
};

} // namespace

void ShutdownHook::declareIn(VClass* cls)
{
    attribute_ = libManager->addStaticAttribute(cls, VAccess::Private, libManager->classId_Object(), u"<shutdown>");
}

// Needs declareIn first, because attribute_ is null until then.
void ShutdownHook::install(void (*action)()) const
{
    libManager->setStaticUInt64(attribute_, std::bit_cast<u64>(Reference(new Sentinel(action))));
}

} // namespace velt
