// The native object of the class `GLObject`.
#pragma once

#include "GLObject.h"
#include "velt/VObject.h"

namespace velt {

class VGLObject : public VObject {
public:
    static constexpr const char16_t* className = u"Library.OpenGL.GLObject";

    /// A copy starts with the initial values again, so only one object ever owns the display list.
    using VObject::VObject;

    static void loadImplementation();

    VObject* copy(ObjectMap* objectMap) const override { return new VGLObject(*this, objectMap); }
    std::u16string getText() const override { return u"GLObject"; }

private:
    GLObject object_;
};

} // namespace velt
