// The native object of `UserPtr`, through which a native library lets a program carry a pointer around.
#pragma once

#include "velt/VObject.h"

namespace velt {

class VUserPtr final : public VObject {
public:
    explicit VUserPtr(ObjectSite site) : VObject(site) {}
    VUserPtr(const VUserPtr& source, ObjectMap* objectMap) : VObject(source, objectMap), pointer(source.pointer) {}

    VObject* copy(ObjectMap* objectMap) const override { return new VUserPtr(*this, objectMap); }
    std::u16string getText() const override { return u"UserPtr"; }

    /// The runtime neither follows nor releases it.
    void* pointer = nullptr;
};

} // namespace velt
