// The control points of `glMap2d`, which a program gives as nested arrays and OpenGL takes as one block.
#pragma once

#include "common/Arguments.h"

#include <optional>
#include <vector>

namespace velt {

/// The values of a three-level array, in the order of its indexes. Reports why there are none when an element is null,
/// or the arrays of a level are empty or differ in length.
std::optional<std::vector<double>> createCArray3DDouble(AnyArray points);

struct MapAxis {
    i32 stride;
    i32 order;
};

/// How far into the block OpenGL reads. Empty for arguments that OpenGL rejects. Such a call must be left out, since a
/// driver that compiles a display list copies the points before it looks at the arguments.
std::optional<u64> valuesReadByMap2(u32 target, MapAxis u, MapAxis v);

} // namespace velt
