#include "vm/verifier/Locals.h"

#include <algorithm>
#include <utility>

namespace velt {
namespace {

constexpr std::array localOpcodes{OP_LOAD_LOCAL_REF, OP_LOAD_LOCAL_8,    OP_LOAD_LOCAL_16, OP_LOAD_LOCAL_32,
                                  OP_LOAD_LOCAL_64,  OP_STORE_LOCAL_REF, OP_STORE_LOCAL_8, OP_STORE_LOCAL_16,
                                  OP_STORE_LOCAL_32, OP_STORE_LOCAL_64};

} // namespace

Locals::Locals(const VMethodBytecode& method, const Listing& listing, bool usesDeclaredTypes) : method_(method)
{
    if (u64{method.frameRefs} * sizeof(Reference) > method.frameSize)
        refuse(u"THE FRAME IS TOO SMALL FOR ITS REFERENCES");
    if (!method.isStatic())
        addRegister(true);
    for (const VParameter& parameter : method.parameters()) {
        const auto frameIndex = static_cast<u32>(parameter.frameIndex);
        if (byFrameIndex_.contains(frameIndex))
            refuse(u"TWO PARAMETERS SHARE A FRAME INDEX");
        include(frameIndex);
        declare(frameIndex, *parameter.type);
    }
    firstLocal_ = end_;

    for (Label label = 0; label != listing.end(); ++label) {
        if (std::ranges::count(localOpcodes, listing[label].opcode) != 0)
            include(static_cast<u32>(listing[label].operand));
    }
    for (const LocalType& local : method.localTypes) {
        if (usesDeclaredTypes && byFrameIndex_.contains(local.frameIndex))
            declare(local.frameIndex, *local.type);
    }
}

void Locals::include(u32 frameIndex)
{
    const auto [entry, isNew] = byFrameIndex_.try_emplace(frameIndex);
    if (!isNew)
        return;
    entry->second.isReference = frameIndex / sizeof(Reference) < method_.frameRefs;
    entry->second.place = addRegister(entry->second.isReference);
}

Register Locals::addHiddenReference()
{
    return addRegister(true);
}

Register Locals::addRegister(bool isReference)
{
    if (isReference)
        references_.push_back(end_);
    return std::exchange(end_, end_ + registerSize);
}

void Locals::declare(u64 frameIndex, const VType& type)
{
    Local& local = at(frameIndex, type.getValueSize());
    if (local.declared || type.isVoid() || type.isReference() != local.isReference)
        refuse(u"A PARAMETER OR LOCAL HAS A TYPE THAT DOES NOT FIT ITS PLACE IN THE FRAME");
    local.declared = &type;
    local.type = ValueType::of(type);
}

Local& Locals::at(u64 frameIndex, u32 width)
{
    const auto entry = byFrameIndex_.find(static_cast<u32>(frameIndex));
    Local& local = entry->second;
    if (local.width == width)
        return local;
    checkExtent(entry, width);
    local.width = width;
    if (!local.isReference)
        local.type = width == sizeof(u32) ? ValueType{ValueType::Kind::Zero, sizeof(u32)} : ValueType::number(width);
    return local;
}

void Locals::checkExtent(std::map<u32, Local>::const_iterator local, u32 width) const
{
    const u64 end = u64{local->first} + width;
    if (end > method_.frameSize)
        refuse(u"A LOCAL LIES OUTSIDE THE FRAME");
    const auto next = std::next(local);
    const bool splitsReference = local->second.isReference && (width != sizeof(Reference) || end % width != 0);
    if (splitsReference || local->second.width != 0 || (next != byFrameIndex_.end() && next->first < end))
        refuse(u"A LOCAL OVERLAPS ANOTHER");
}

ValueType Locals::read(Local& local)
{
    local.wasRead = true;
    return local.type;
}

void Locals::noteStore(Local& local, const ValueType& stored)
{
    const ValueType type = *joined(local.type, stored);
    if (type != local.type && local.wasRead) {
        const bool becomesNumber = local.type.kind == ValueType::Kind::Zero && type.kind == ValueType::Kind::Number;
        (becomesNumber ? zeroHasChanged_ : hasChanged_) = true;
    }
    local.type = type;
}

bool Locals::takeChanges()
{
    for (auto& [frameIndex, local] : byFrameIndex_)
        local.wasRead = false;
    const bool zeroMatters = std::exchange(zeroHasChanged_, false) && usesMethods_;
    return std::exchange(hasChanged_, false) || zeroMatters;
}

void Locals::settleZeros()
{
    for (auto& [frameIndex, local] : byFrameIndex_) {
        if (local.type.kind == ValueType::Kind::Zero)
            local.type = ValueType::number(local.width);
    }
}

} // namespace velt
