// A display list with a position, an orientation and a colour.
#pragma once

#include "velt/Basics.h"

#include <array>

namespace velt {

class GLObject {
public:
    using Vector = std::array<double, 3>;
    /// Row by row. OpenGL takes each row as a column.
    using Orientation = std::array<Vector, 3>;

    static constexpr Orientation identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

    GLObject() = default;
    GLObject(const GLObject&) = delete;
    GLObject& operator=(const GLObject&) = delete;
    /// Deletes the display list from whatever context is current on the destroying thread.
    ~GLObject();

    void render() const;
    /// Turns the z axis to the direction, and then rolls about it by `roll` degrees.
    void setOrientation(double x, double y, double z, double roll);

    /// 0 draws nothing.
    u32 displayList = 0;
    Vector position{};
    Orientation orientation = identity;
    std::array<double, 4> colour{1, 1, 1, 1};
};

} // namespace velt
