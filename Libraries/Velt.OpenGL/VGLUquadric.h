// The native object of `GLUquadric`.
#pragma once

#include "velt/VObject.h"

#include <memory>

struct GLUquadric;

namespace velt {

/// Copies share the quadric, so all of them see that it has been deleted. One that is never deleted goes with the last
/// of them.
class VGLUquadric : public VObject {
public:
    static constexpr const char16_t* className = u"Library.OpenGL.GLUquadric";

    explicit VGLUquadric(VClass* cls);
    VGLUquadric(const VGLUquadric& source, ObjectMap* objectMap) : VObject(source, objectMap), cell_(source.cell_) {}

    /// An object with a new quadric, or null when GLU has none to give.
    static VGLUquadric* create();

    VObject* copy(ObjectMap* objectMap) const override { return new VGLUquadric(*this, objectMap); }
    std::u16string getText() const override { return u"GLUquadric"; }

    /// Both stop the program when the object holds no quadric. A call that is using the quadric on another thread
    /// keeps it alive until it is done.
    std::shared_ptr<GLUquadric> quadric() const;
    void deleteQuadric();

private:
    struct Cell;

    const std::shared_ptr<Cell> cell_;
};

} // namespace velt
