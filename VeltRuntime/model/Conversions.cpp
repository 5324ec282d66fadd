#include "model/Conversions.h"

#include "model/CoreClasses.h"
#include "model/VType.h"

#include <algorithm>
#include <array>

namespace velt {

using namespace coreClasses;

namespace {

template <class... Ids>
constexpr u32 setOf(Ids... ids)
{
    return ((1u << ids) | ...);
}

/// One bit for each class id to which the primitive converts implicitly.
constexpr u32 implicitTargets(u32 classId)
{
    switch (classId) {
    case byteId:
        return setOf(ushortId, shortId) | implicitTargets(ushortId);
    case sbyteId:
        return setOf(shortId) | implicitTargets(shortId);
    case charId:
    case ushortId:
        return setOf(uintId, intId) | implicitTargets(uintId);
    case shortId:
        return setOf(intId) | implicitTargets(intId);
    case uintId:
        return setOf(ulongId, longId, floatId, doubleId);
    case intId:
        return setOf(longId, floatId, doubleId);
    case ulongId:
    case longId:
        return setOf(floatId, doubleId);
    case floatId:
        return setOf(doubleId);
    default:
        return 0;
    }
}

struct Widening {
    u32 from;
    u32 to;
};

// Each step sees what the earlier ones have added, and their order is the order in which operators are preferred. A
// float gains nothing: the implicit conversion takes it to a double, but a float on the left of an operator offers
// only its own operators.
constexpr Widening widenings[] = {
    {byteId, ushortId}, {byteId, shortId},   {sbyteId, shortId}, {ushortId, uintId}, {ushortId, intId},
    {charId, uintId},   {charId, intId},     {shortId, intId},   {uintId, ulongId},  {uintId, longId},
    {intId, longId},    {ulongId, doubleId}, {ulongId, floatId}, {longId, doubleId}, {longId, floatId},
};

constexpr std::array<u32, 10> castOrder{byteId, sbyteId, ushortId, shortId, uintId,
                                        intId,  ulongId, longId,   floatId, doubleId};

} // namespace

bool isImplicitlyConvertible(u32 fromClassId, u32 toClassId)
{
    return toClassId <= ushortId && (implicitTargets(fromClassId) & setOf(toClassId)) != 0;
}

void addWideningTargets(VTypeList& types)
{
    for (const Widening& step : widenings)
        if (types.containsClass(step.from))
            types.addClass(step.to);
}

std::optional<u8> primitiveCastIndex(u32 classId)
{
    const auto found = std::ranges::find(castOrder, classId == charId ? ushortId : classId);
    if (found == castOrder.end())
        return std::nullopt;
    return static_cast<u8>(found - castOrder.begin());
}

} // namespace velt
