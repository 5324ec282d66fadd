#include "model/VClassMember.h"

#include "model/VClassRegistry.h"

namespace velt {

std::u16string_view accessName(VAccess access)
{
    switch (access) {
    case VAccess::Public:
        return u"public";
    case VAccess::Private:
        return u"private";
    case VAccess::Protected:
        return u"protected";
    }
    // A native library can pass any number.
    runtimeError(u"INVALID ACCESS SPECIFIER VALUE");
    return u"";
}

bool isAccessible(u32 fromClassId, u32 ownerClassId, VAccess access)
{
    if (access == VAccess::Public || fromClassId == ownerClassId)
        return true;
    return access == VAccess::Protected && (VClassRegistry::isSubclassOf(fromClassId, ownerClassId) ||
                                            VClassRegistry::isSubclassOf(ownerClassId, fromClassId));
}

} // namespace velt
