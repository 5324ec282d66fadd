/*
 * Works out what the verifier knows of a value: it derives that from a declared type, tests it
 * against another, and joins the knowledge of two paths into one type that covers both. Joining
 * references climbs from one type through its bases until the other is an instance, which relies
 * on `interfaceAt` to find the interface at a slot of a v-table.
 */
#include "vm/verifier/ValueType.h"

#include <algorithm>

namespace velt {
namespace {

using Kind = ValueType::Kind;

const VType* joinedExpectation(const VType* earlier, const VType* later)
{
    if (!earlier || !later)
        return nullptr;
    // Keeps the wider of the two, whichever came first. Unrelated types leave no expectation at
    // all.
    if (later->isAssignableTo(*earlier))
        return earlier;
    return earlier->isAssignableTo(*later) ? later : nullptr;
}

/// The nearest type that has the same interface offset as this one.
const VInterface* baseOf(const VInterface& descriptor)
{
    if (const VClass* cls = descriptor.asClass())
        return cls->parentClass();
    // Parents with an empty v-table are skipped, and the result is null if there is no other.
    return interfaceAt(descriptor, 0);
}

ValueType joinedReferences(const ValueType& earlier, const ValueType& later)
{
    if (earlier.kind == Kind::Typed && later.kind == Kind::Typed) {
        if (earlier.classId == later.classId)
            return ValueType::object(earlier.classId, joinedExpectation(earlier.expected, later.expected));
        // If the earlier type is C, below B, below A, and the later is D, directly below A, this
        // tries C and B and settles on A. The expectation is dropped on the way.
        for (const VInterface* common = &earlier.descriptor(); common; common = baseOf(*common)) {
            if (later.isInstanceOf(*common))
                return ValueType::object(common->classId());
        }
    }
    return {Kind::AnyReference, sizeof(Reference)};
}

} // namespace

ValueType ValueType::of(const VType& type)
{
    if (type.isReference())
        return object(type.classId(), type.getElementType());
    // A compound method type is kept by its address, so it must outlive the result.
    if (type.classId() == coreClasses::methodId)
        return {Kind::Method, sizeof(u32), 0, type.isCompound() ? &type : nullptr};
    return number(type.getValueSize());
}

bool ValueType::isInstanceOf(const VInterface& type) const
{
    // Null passes for every type, while a reference of unknown class proves nothing.
    if (kind != Kind::Typed)
        return kind == Kind::Null;
    if (classId == type.classId())
        return true;
    const VInterface& own = descriptor();
    if (!own.inheritsFrom(type.classId()))
        return false;
    // Inheriting an interface is not enough: it must also lie at offset 0, or the reference can't
    // stand for it unchanged.
    return type.asClass() || own.interfaceOffset(type.classId()) == 0;
}

bool ValueType::fits(const VType& type) const
{
    if (type.isReference())
        return isInstanceOf(*VClassRegistry::at(type.classId()).asInterface());
    if (type.classId() == coreClasses::methodId)
        return kind == Kind::Method || isAlwaysZero();
    // A narrower number fits a wider type, so 2 bytes fit where 4 are wanted, but not the reverse.
    return !isReference() && kind != Kind::Method && kind != Kind::Mixed && width <= type.getValueSize();
}

u32 ValueType::classAlike() const
{
    if (kind == Kind::Null)
        return coreClasses::voidId;
    if (isReference())
        return coreClasses::Object;
    if (kind == Kind::Method)
        return coreClasses::methodId;
    constexpr std::array<u32, 4> byWidth{coreClasses::byteId, coreClasses::ushortId, coreClasses::uintId,
                                         coreClasses::ulongId};
    // Widths 1, 2, 4 and 8 give the indices 0 to 3, so the width must be one of these.
    return byWidth[static_cast<std::size_t>(std::countr_zero(width))];
}

ValueType reachable(ValueType type)
{
    type.isUntouched = false;
    return type;
}

ValueType zeroLike(const ValueType& element)
{
    if (element.isReference())
        return {};
    // A zeroed method element gets a kind of its own, which `joined` gives up for `Method` as soon
    // as a real method is stored beside it.
    return element.kind == Kind::Method ? ValueType{Kind::Zero, sizeof(u32)} : element;
}

ValueType joined(const ValueType& earlier, const ValueType& later)
{
    if (earlier == later)
        return earlier;
    // Null gives way to whatever the other path brings, even a number, so this must precede the
    // test for mixed kinds.
    if (earlier.kind == Kind::Null || later.kind == Kind::Null)
        return earlier.kind == Kind::Null ? later : earlier;
    if (earlier.kind == Kind::Mixed || later.kind == Kind::Mixed || earlier.isReference() != later.isReference())
        return {Kind::Mixed, sizeof(u64)};
    if (earlier.isReference()) {
        ValueType type = joinedReferences(earlier, later);
        type.isExpected = earlier.isExpected || later.isExpected;
        return type;
    }
    // Numbers come before zeros so that the greater width wins: a 4-byte zero and a 2-byte number
    // make a 4-byte number.
    if (earlier.kind == Kind::Number || later.kind == Kind::Number)
        return ValueType::number(std::max(earlier.width, later.width));
    if (earlier.kind == Kind::Zero || later.kind == Kind::Zero)
        return earlier.kind == Kind::Zero ? later : earlier;
    return ValueType{Kind::Method, earlier.width, 0, joinedExpectation(earlier.expected, later.expected)};
}

const VInterface* interfaceAt(const VInterface& descriptor, u32 slot)
{
    const VInterface* current = &descriptor;
    std::size_t rest = slot;
    if (const VClass* cls = descriptor.asClass()) {
        cls = &cls->highestAncestor([&](const VClass& each) { return rest < each.vTable().size(); });
        // The slots of the parent class come first, so the rest counts from where this class's own
        // part begins.
        rest -= cls->parentClass() ? cls->parentClass()->vTable().size() : 0;
        current = cls;
    }
    // Each parent interface takes up as many slots as its v-table has. After parents of 3 and 4
    // slots, a rest of 3 is the start of the second, which is returned. A rest of 4 lies one slot
    // inside it, so the search goes on among its own parents with a rest of 1. Running out of
    // parents means that no interface starts at the slot.
    for (std::size_t i = 0; i < current->parentInterfaces().size();) {
        const VInterface* parent = current->parentInterfaces()[i++];
        if (rest >= parent->vTable().size()) {
            rest -= parent->vTable().size();
        } else if (rest == 0) {
            return parent;
        } else {
            current = parent;
            i = 0;
        }
    }
    return nullptr;
}

} // namespace velt
