/*
 * Wraps a GLU quadric in a cell that copies of the object share; users hold shared pointers, so
 * deletion empties the cell while the last holder frees the quadric.
 */
#include "VGLUquadric.h"

#include "common/Members.h"
#include "platform/x11/GraphicsStack.h"

#include <mutex>

#include <GL/glew.h>

namespace velt {

struct VGLUquadric::Cell {
    std::mutex mutex;
    std::shared_ptr<GLUquadric> quadric;
};

VGLUquadric::VGLUquadric(VClass* cls) : VObject(cls), cell_(std::make_shared<Cell>()) {}

VGLUquadric* VGLUquadric::create()
{
    auto object = std::make_unique<VGLUquadric>(classOf<VGLUquadric>());
    GLUquadric* quadric = VELT_GRAPHICS(gluNewQuadric)();
    if (!quadric)
        return nullptr;
    object->cell_->quadric.reset(quadric, VELT_GRAPHICS(gluDeleteQuadric));
    return object.release();
}

std::shared_ptr<GLUquadric> VGLUquadric::quadric() const
{
    const std::lock_guard lock(cell_->mutex);
    return cell_->quadric ? cell_->quadric : throw NativeFailure{u"QUADRIC HAS BEEN DELETED OR WAS NEVER CREATED"};
}

void VGLUquadric::deleteQuadric()
{
    // Declared before the lock, so it is destroyed after the mutex is released. `quadric` also
    // locks that mutex itself, and one thread must not hold it twice.
    const auto deletedOnReturn = quadric();
    const std::lock_guard lock(cell_->mutex);
    cell_->quadric = nullptr;
}

} // namespace velt
