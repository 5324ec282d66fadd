// The native object of `Applet`. The runtime gives it its graphics and calls its event methods.
#pragma once

#include "velt/VGraphics.h"

namespace velt {

/// It pins itself, since the runtime holds the applet in no attribute.
class VApplet : public VAppletBase {
public:
    static constexpr const char16_t* className = u"Library.VGX.Applet";

    explicit VApplet(VClass* cls);
    /// A copy is an ordinary object, which has no host and is not pinned.
    VApplet(const VApplet& source, ObjectMap* objectMap) : VAppletBase(source, objectMap) {}
    ~VApplet() override;

    VObject* copy(ObjectMap* objectMap) const override { return new VApplet(*this, objectMap); }
    std::u16string getText() const override { return u"Applet"; }
    u32 onFocusEvent(u32 focus) override;

    /// The runtime unpins only the applet that it made itself, and only when that one has closed without a failure.
    static void unpinAll();

private:
    u32 focused_ = 0;
};

} // namespace velt
