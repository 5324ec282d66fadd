// A reference as it lies in attributes, elements, frames and argument blocks. Only this type knows the packing.
#pragma once

#include "velt/Basics.h"

namespace velt {

class VObject;

/// Eight bytes: an object's address in the low 48 bits, and above it the interface offset, which is the slot of the
/// object's v-table at which the reference's interface begins. A reference whose type is a class has offset 0.
class Reference {
public:
    static constexpr u32 maxInterfaceOffset = 0xFFFF;

    constexpr Reference() = default;
    explicit Reference(VObject* object, u32 interfaceOffset = 0)
        : bits_(reinterpret_cast<std::uintptr_t>(object) | u64{interfaceOffset} << addressBits)
    {
    }

    VObject* object() const { return reinterpret_cast<VObject*>(bits_ & addressMask); }
    u32 interfaceOffset() const { return static_cast<u32>(bits_ >> addressBits); }
    bool isNull() const { return object() == nullptr; }

    /// The same as `object` for a reference whose type is known to be a class, without the masking.
    VObject* classObject() const { return reinterpret_cast<VObject*>(bits_); }

    Reference advancedBy(u32 slots) const { return Reference(object(), interfaceOffset() + slots); }

private:
    static constexpr unsigned addressBits = 48;
    static constexpr u64 addressMask = (u64{1} << addressBits) - 1;

    u64 bits_ = 0;
};

static_assert(sizeof(Reference) == 8);

} // namespace velt
