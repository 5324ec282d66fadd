// Which primitives convert into which, and how the cast instruction names a conversion.
#pragma once

#include "velt/Basics.h"

#include <optional>

namespace velt {

class VTypeList;

/// False for a type and itself, and for anything but two primitives.
bool isImplicitlyConvertible(u32 fromClassId, u32 toClassId);

/// Adds, once each, the primitives whose operators also serve a left operand of one of the listed types: those to which
/// it widens, but for the double to which a float widens.
void addWideningTargets(VTypeList& types);

/// byte 0, sbyte 1, char and ushort 2, short 3, uint 4, int 5, ulong 6, long 7, float 8, double 9.
std::optional<u8> primitiveCastIndex(u32 classId);

/// The operand of OP_CAST.
constexpr u8 castCode(u8 sourceIndex, u8 targetIndex)
{
    return static_cast<u8>(sourceIndex << 4 | targetIndex);
}

} // namespace velt
