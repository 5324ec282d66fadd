// The slots of a v-table, and an index that finds them by the names of their methods.
#pragma once

#include "model/VMethod.h"

#include <unordered_map>

namespace velt {

class VTable {
public:
    /// A slot's number must fit the interface offset of a reference.
    static constexpr std::size_t maxSize = Reference::maxInterfaceOffset;

    /// Begins with the slots of `base`, which must outlive this table and never change.
    static VTable extending(const VTable& base);

    /// Refuses to grow beyond `maxSize`.
    bool append(std::span<VMethodAbstract* const> methods);
    /// The method has the name of the one that it replaces.
    void replace(u32 slot, VMethodAbstract& method);

    const Methods& slots() const { return slots_; }
    bool hasAbstractMethod() const { return abstractCount_ > 0; }
    /// Both in ascending order.
    std::vector<u32> slotsNamed(std::u16string_view name) const;
    std::vector<u32> slotsWithSignatureOf(const VMethodAbstract& method) const;

private:
    Methods slots_;
    u32 abstractCount_ = 0;
    // A table indexes only the slots that it appended, and leaves the rest to the nearest base that appended any.
    std::unordered_map<std::u16string_view, std::vector<u32>> appended_;
    const VTable* base_ = nullptr;
};

} // namespace velt
