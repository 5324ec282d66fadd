/*
 * Gives the receiver, the parameters and the locals their registers, and keeps the type of each
 * parameter and local while the verifier moves through the code. The constructor first includes
 * all of them, then checks the accesses in the listing against the frame, and last applies the
 * declared types. After that, `noteStore` follows what the code stores, while `types` and `reset`
 * save and restore the types as a list in the order of the frame indexes. `noteStore` and `reset`
 * raise `version_` when they set types.
 */
#include "vm/verifier/Locals.h"

#include <algorithm>
#include <utility>

namespace velt {
namespace {

/// The width of the access of an instruction on a local, or 0 for any other instruction.
u32 localWidth(VOpcode opcode)
{
    switch (opcode) {
    case OP_LOAD_LOCAL_8:
    case OP_STORE_LOCAL_8:
        return 1;
    case OP_LOAD_LOCAL_16:
    case OP_STORE_LOCAL_16:
        return 2;
    case OP_LOAD_LOCAL_32:
    case OP_STORE_LOCAL_32:
        return 4;
    case OP_LOAD_LOCAL_REF:
    case OP_STORE_LOCAL_REF:
    case OP_LOAD_LOCAL_64:
    case OP_STORE_LOCAL_64:
        return 8;
    default:
        return 0;
    }
}

} // namespace

Locals::Locals(const VMethodBytecode& method, const Listing& listing, bool usesDeclaredTypes) : method_(method)
{
    if (u64{method.frameRefs} * sizeof(Reference) > method.frameSize)
        refuse(u"THE FRAME IS TOO SMALL FOR ITS REFERENCES");
    // The first register handed out is 0, so that is the receiver's. It has no frame index and
    // thus no entry in `byFrameIndex_`.
    if (!method.isStatic())
        addRegister(true);
    for (const VParameter& parameter : method.parameters()) {
        // `include` would quietly give both parameters the same register.
        if (byFrameIndex_.contains(static_cast<u32>(parameter.frameIndex)))
            refuse(u"TWO PARAMETERS SHARE A FRAME INDEX");
        include(static_cast<u32>(parameter.frameIndex));
    }
    // The registers below this one hold what the caller passes; a call zeroes the locals from here
    // on.
    firstLocal_ = end_;

    // Every local is known before any is checked against the next one.
    for (Label label = 0; label != listing.end(); ++label) {
        if (localWidth(listing[label].opcode) != 0)
            include(static_cast<u32>(listing[label].operand));
    }
    for (Label label = 0; label != listing.end(); ++label) {
        if (const u32 width = localWidth(listing[label].opcode))
            atInstruction(listing[label], width);
    }
    for (const VParameter& parameter : method.parameters())
        declare(parameter.frameIndex, *parameter.type);
    for (const LocalType& local : method.localTypes) {
        // A declared local that the code never accesses has no entry, and `at` needs one.
        if (usesDeclaredTypes && byFrameIndex_.contains(local.frameIndex))
            declare(local.frameIndex, *local.type);
    }
}

void Locals::atInstruction(const ListedInstruction& instruction, u32 width)
{
    refusingAt(instruction.offset, [&] { at(instruction.operand, width); });
}

void Locals::include(u32 frameIndex)
{
    const auto [entry, isNew] = byFrameIndex_.try_emplace(frameIndex);
    if (!isNew)
        return;
    // References fill the first slots of the frame. With a `frameRefs` of 2, frame index 8 is in
    // slot 1 and holds a reference, while 16 is in slot 2 and holds a number.
    entry->second.isReference = frameIndex / sizeof(Reference) < method_.frameRefs;
    entry->second.place = addRegister(entry->second.isReference);
    // Frame indexes come in order only by chance, so the ordinals are given again.
    std::size_t ordinal = 0;
    // A new entry in the middle shifts those behind it, so a list from `types` fits only until
    // another local is included.
    for (auto& [index, local] : byFrameIndex_)
        local.ordinal = ordinal++;
}

Register Locals::addHiddenReference()
{
    return addRegister(true);
}

Register Locals::addRegister(bool isReference)
{
    if (isReference)
        references_.push_back(end_);
    // Gives the old end, so the places run 0, 8, 16 and so on.
    return std::exchange(end_, end_ + registerSize);
}

void Locals::declare(u64 frameIndex, const VType& type)
{
    // Also widens the local to the size of its declared type, so that this size has to fit the
    // frame as well.
    Local& local = at(frameIndex, type.getValueSize());
    if (local.declared || type.isVoid() || type.isReference() != local.isReference)
        refuse(u"A PARAMETER OR LOCAL HAS A TYPE THAT DOES NOT FIT ITS PLACE IN THE FRAME");
    local.declared = &type;
    local.type = ValueType::of(type);
}

// The frame index must have been included before. A number may be accessed with less than its full
// width, a reference only as a whole.
Local& Locals::at(u64 frameIndex, u32 width)
{
    const auto entry = byFrameIndex_.find(static_cast<u32>(frameIndex));
    Local& local = entry->second;
    if (width > local.width)
        widen(local, entry->first, width);
    if (local.isReference && width != sizeof(Reference))
        refuse(u"A LOCAL OVERLAPS ANOTHER");
    return local;
}

void Locals::widen(Local& local, u32 frameIndex, u32 width)
{
    // Set first, because `checkExtent` reads the width from the entry.
    local.width = width;
    checkExtent(byFrameIndex_.find(frameIndex));
    if (!local.isReference && !local.declared)
        local.type = zeroOfWidth(width);
}

ValueType Locals::zeroOfWidth(u32 width)
{
    return width == sizeof(u32) ? ValueType{ValueType::Kind::Zero, sizeof(u32)} : ValueType::number(width);
}

void Locals::checkExtent(std::map<u32, Local>::const_iterator local) const
{
    const u32 width = local->second.width;
    // Added in 64 bits, so that a frame index near the top of the 32-bit range can't wrap round
    // and pass.
    const u64 end = u64{local->first} + width;
    if (end > method_.frameSize)
        refuse(u"A LOCAL LIES OUTSIDE THE FRAME");
    const auto next = std::next(local);
    // A reference has to fill one aligned slot: from 8 it ends at 16, which is a multiple of 8,
    // but from 4 it would end at 12.
    const bool splitsReference = local->second.isReference && (width != sizeof(Reference) || end % width != 0);
    // The map is sorted, so looking at the two neighbours is enough. A next local at 12 is hit by
    // one that covers 8 to 16, even if its own width is still 0.
    const bool overlapsNext = next != byFrameIndex_.end() && next->first < end;
    const auto previous = local != byFrameIndex_.begin() ? std::prev(local) : byFrameIndex_.end();
    const bool overlapsPrevious =
        previous != byFrameIndex_.end() && u64{previous->first} + previous->second.width > local->first;
    if (splitsReference || overlapsNext || overlapsPrevious)
        refuse(u"A LOCAL OVERLAPS ANOTHER");
}

void Locals::noteStore(Local& local, const ValueType& stored)
{
    // A declared type stays whatever is stored, and an equal type leaves the version alone, which
    // saves a copy.
    if (local.declared || local.type == stored)
        return;
    local.type = stored;
    ++version_;
}

LocalTypes Locals::types() const
{
    LocalTypes types;
    types.reserve(byFrameIndex_.size());
    for (const auto& [frameIndex, local] : byFrameIndex_)
        types.push_back(local.type);
    return types;
}

void Locals::reset(const LocalTypes& types)
{
    // Needs a list with an entry for every local, since the ordinals index it unchecked.
    for (auto& [frameIndex, local] : byFrameIndex_)
        local.type = types[local.ordinal];
    ++version_;
}

} // namespace velt
