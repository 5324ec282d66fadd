/*
 * Builds a v-table on top of its base's slots. New methods go to the end and overrides replace a
 * slot in place, so a slot keeps its number in every table that extends this one. Lookups by name
 * walk the chain of bases.
 */
#include "model/VTable.h"

namespace velt {

VTable VTable::extending(const VTable& base)
{
    VTable table;
    table.slots_ = base.slots_;
    table.abstractCount_ = base.abstractCount_;
    // A base that appended nothing has nothing to find, so it is left out of the chain.
    table.base_ = base.appended_.empty() ? base.base_ : &base;
    return table;
}

bool VTable::append(std::span<VMethodAbstract* const> methods)
{
    if (slots_.size() + methods.size() > maxSize)
        return runtimeError(u"V-TABLE OVERFLOW (MORE THAN 65535 VIRTUAL METHODS)");
    for (VMethodAbstract* method : methods) {
        // Taken before the push, the size is the number that the method's slot is about to get.
        appended_[method->name()].push_back(static_cast<u32>(slots_.size()));
        slots_.push_back(method);
        abstractCount_ += !method->isCallable();
    }
    return true;
}

void VTable::replace(u32 slot, VMethodAbstract& method)
{
    // The old method must leave the count before its slot is overwritten.
    abstractCount_ -= !slots_[slot]->isCallable();
    abstractCount_ += !method.isCallable();
    slots_[slot] = &method;
}

std::vector<u32> VTable::slotsNamed(std::u16string_view name) const
{
    std::vector<u32> slots;
    // A base's slots have lower numbers, so they go in front: own slot 7 and a base's slot 2 give
    // 2, 7.
    for (const VTable* table = this; table; table = table->base_)
        if (const auto found = table->appended_.find(name); found != table->appended_.end())
            slots.insert(slots.begin(), found->second.begin(), found->second.end());
    return slots;
}

std::vector<u32> VTable::slotsWithSignatureOf(const VMethodAbstract& method) const
{
    std::vector<u32> slots = slotsNamed(method.name());
    std::erase_if(slots, [&](u32 slot) { return !slots_[slot]->parameters().sameTypes(method.parameters()); });
    return slots;
}

} // namespace velt
