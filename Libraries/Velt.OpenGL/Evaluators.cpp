#include "Evaluators.h"

#include "EntryPoints.h"

#include <algorithm>

namespace velt {
namespace {

/// One array can be every element of a level, so a few small ones can describe more than the machine's memory.
constexpr u64 maxBlockValues = u64{1} << 24;
/// OpenGL promises no more than this, and it stands in when there is no context to ask.
constexpr GLint guaranteedOrder = 8;

constexpr const char16_t* ragged = u"'POINTS' ARRAY IS RAGGED OR HAS EMPTY POINTS";

/// The array in an element of `outer`. Reports when there is none.
std::optional<ArrayOf<double>> innerArray(const AnyArray& outer, u32 index)
{
    const bool hasElement = outer.holdsReferences() && index < outer.length();
    if (auto* inner = hasElement ? objectAs<VArrayBase>(outer.objectAt(index)) : nullptr)
        return ArrayOf<double>(*inner);
    return runtimeError(u"NULL ARRAY ELEMENT");
}

bool appendRow(std::vector<double>& block, const AnyArray& row, u32 rowLength, u32 pointLength)
{
    for (u32 j = 0; j < rowLength; ++j) {
        const auto point = innerArray(row, j);
        if (!point)
            return false;
        if (pointLength == 0 || point->length() != pointLength || !point->holds(pointLength))
            return runtimeError(ragged);
        block.insert(block.end(), point->data(), point->data() + pointLength);
    }
    return true;
}

/// 0 for what is no two-dimensional map.
i32 componentsOf(GLenum target)
{
    constexpr i32 components[] = {4, 1, 3, 1, 2, 3, 4, 3, 4}; // Colour, index, normal, texture coordinates, vertices.
    return target >= GL_MAP2_COLOR_4 && target <= GL_MAP2_VERTEX_4 ? components[target - GL_MAP2_COLOR_4] : 0;
}

} // namespace

std::optional<std::vector<double>> createCArray3DDouble(AnyArray points)
{
    const auto firstRow = innerArray(points, 0);
    const auto firstPoint = firstRow ? innerArray(*firstRow, 0) : std::nullopt;
    if (!firstPoint)
        return std::nullopt;
    if (u64{firstRow->length()} * firstPoint->length() > maxBlockValues / points.length())
        return runtimeError(u"'POINTS' ARRAY IS TOO LARGE");

    std::vector<double> block;
    for (u32 i = 0; i < points.length(); ++i) {
        const auto row = innerArray(points, i);
        if (row && row->length() != firstRow->length())
            return runtimeError(ragged);
        if (!row || !appendRow(block, *row, firstRow->length(), firstPoint->length()))
            return std::nullopt;
    }
    return block;
}

std::optional<u64> valuesReadByMap2(u32 target, MapAxis u, MapAxis v)
{
    const i32 components = componentsOf(target);
    const GLint maxOrder = std::max(integerState(GL_MAX_EVAL_ORDER), guaranteedOrder);
    const auto isValid = [&](MapAxis axis) {
        return axis.stride >= components && axis.order >= 1 && axis.order <= maxOrder;
    };
    if (components == 0 || !isValid(u) || !isValid(v))
        return std::nullopt;
    return u64(u.order - 1) * u.stride + u64(v.order - 1) * v.stride + components;
}

} // namespace velt
