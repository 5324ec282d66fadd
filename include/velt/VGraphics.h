// The native objects that the runtime and the library of `Library.VGX` both know: graphics and the applet.
#pragma once

#include "velt/Exports.h"
#include "velt/VObject.h"

#include <memory>

namespace velt {

/// What drawing into a window needs. Under X11 that is the window's id, which any connection to the display can use.
struct DeviceContextHolder {
    u32 window;
};

class VGraphics : public VObject {
public:
    /// Window 0 gives graphics without a device context.
    explicit VGraphics(VClass* cls, u32 window = 0);
    VGraphics(const VGraphics& source, ObjectMap* objectMap) : VObject(source, objectMap), holder_(source.holder_) {}

    VObject* copy(ObjectMap* objectMap) const override { return new VGraphics(*this, objectMap); }
    std::u16string getText() const override { return u"Graphics"; }

    const DeviceContextHolder* deviceContext() const { return holder_.get(); }

private:
    std::shared_ptr<const DeviceContextHolder> holder_;
};

inline VGraphics::VGraphics(VClass* cls, u32 window)
    : VObject(cls), holder_(window ? std::make_shared<DeviceContextHolder>(DeviceContextHolder{window}) : nullptr)
{
}

/// What the runtime relies on in the object that the factory of `Library.VGX.Applet` makes: the host component follows
/// the object base, and the sixth virtual operation handles the focus.
class VAppletBase : public VObject {
public:
    using VObject::VObject;

    virtual u32 onFocusEvent(u32 focus) = 0;

    HostComponent* host = nullptr;
};

} // namespace velt
