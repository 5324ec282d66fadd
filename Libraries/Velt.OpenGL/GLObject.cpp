#include "GLObject.h"

#include "platform/x11/GraphicsStack.h"
#include "velt/Native.h"

#include <cmath>

#include <GL/glew.h>

namespace velt {
namespace {

constexpr double radiansPerDegree = 0.017453292519943295;

/// The angle goes to degrees with a short value of pi and back with the full one, which programs can see.
double angleOf(double opposite, double adjacent)
{
    return std::atan2(opposite, adjacent) * 180 / 3.14159 * radiansPerDegree;
}

/// Turns two rows by the angle, in the plane that they span.
void rotate(GLObject::Vector& first, GLObject::Vector& second, double angle)
{
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    for (std::size_t i = 0; i < first.size(); ++i) {
        const double turned = cosine * first[i] + sine * second[i];
        second[i] = -sine * first[i] + cosine * second[i];
        first[i] = turned;
    }
}

} // namespace

GLObject::~GLObject()
{
    if (displayList == 0)
        return;
    try {
        VELT_GRAPHICS(glDeleteLists)(displayList, 1);
    } catch (const NativeFailure&) {
        // Without the graphics libraries no list was ever made, and a program may still name one.
    }
}

void GLObject::render() const
{
    if (displayList == 0)
        return;
    const auto& [x, y, z] = orientation;
    const double matrix[] = {x[0], x[1], x[2], 0, y[0], y[1], y[2], 0, z[0], z[1], z[2], 0, 0, 0, 0, 1};
    VELT_GRAPHICS(glPushMatrix)();
    VELT_GRAPHICS(glColor4d)(colour[0], colour[1], colour[2], colour[3]);
    VELT_GRAPHICS(glTranslated)(position[0], position[1], position[2]);
    VELT_GRAPHICS(glMultMatrixd)(matrix);
    VELT_GRAPHICS(glCallList)(displayList);
    VELT_GRAPHICS(glPopMatrix)();
}

void GLObject::setOrientation(double x, double y, double z, double roll)
{
    orientation = identity;
    if (x != 0 || z != 0)
        rotate(orientation[2], orientation[0], angleOf(x, z));
    rotate(orientation[1], orientation[2], angleOf(-y, std::sqrt(x * x + z * z)));
    rotate(orientation[0], orientation[1], roll * -radiansPerDegree);
}

} // namespace velt
