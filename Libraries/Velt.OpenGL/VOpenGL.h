// The class `OpenGL`, which has only static members.
#pragma once

#include "velt/VObject.h"

namespace velt {

class VOpenGL : public VObject {
public:
    static constexpr const char16_t* className = u"Library.OpenGL.OpenGL";

    using VObject::VObject;

    static void loadImplementation();

    VObject* copy(ObjectMap* objectMap) const override { return new VOpenGL(*this, objectMap); }
    std::u16string getText() const override { return u"OpenGL"; }
};

} // namespace velt
