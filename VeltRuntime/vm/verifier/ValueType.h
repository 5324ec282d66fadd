// What the verifier knows about the value of an operand or a local.
//
// The kind and the class are proved. The element type of an array and the signature of a method are not, since the
// type rules let a plain `Array` or `method` pass for any; they only say what to expect, and each use checks them.
#pragma once

#include "model/VClassRegistry.h"

namespace velt {

struct ValueType {
    enum class Kind : u8 {
        Null,   // The null reference, which is also the zero of every other type.
        Zero,   // Four zero bytes: a number, or the null method.
        Number, // Any primitive but `method`.
        Method,
        Typed,        // Null, or an object of the class or interface `classId`, with the interface offset for it.
        AnyReference, // Null, or any object with any interface offset.
        Mixed,        // A reference on one path and a number on another, which nothing may use.
    };

    static ValueType number(u32 width) { return {Kind::Number, static_cast<u8>(width)}; }
    static ValueType object(u32 classId, const VType* element = nullptr) { return {Kind::Typed, 8, classId, element}; }
    static ValueType of(const VType& type);

    /// Whether the collector must follow it.
    bool isReference() const { return kind == Kind::Typed || kind == Kind::AnyReference; }
    bool isAlwaysZero() const { return kind == Kind::Null || kind == Kind::Zero; }
    /// Whether it can be used as this class or interface as it is.
    bool isInstanceOf(const VInterface& type) const;
    const VInterface& descriptor() const { return *VClassRegistry::at(classId).asInterface(); }
    /// Whether it may be passed or stored as it is where this type is expected.
    bool fits(const VType& type) const;
    /// A class whose values are of the same kind and width; `void` for null.
    u32 classAlike() const;

    bool operator==(const ValueType&) const = default;

    Kind kind = Kind::Null;
    u8 width = 0;
    u32 classId = 0;
    /// An array's element type or a method's signature, when one is expected.
    const VType* expected = nullptr;
    /// Whether the class was only expected of the elements of an array, which may be of another type.
    bool isExpected = false;
    /// Whether it is an array that was just made and that nothing but this operand can reach, so that each of its
    /// elements is still the zero of its type. A copy of the operand anywhere else ends that.
    bool isUntouched = false;
};

/// The operand once it has been copied somewhere else.
ValueType reachable(ValueType type);
/// What an element of an array of this element type is where the array holds nothing but zeros.
ValueType zeroLike(const ValueType& element);

/// The type of a place that may hold either. That of a reference and a number is `Mixed`.
ValueType joined(const ValueType& earlier, const ValueType& later);

/// The interface whose block begins at this slot of the v-table; of several, the one that extends the others.
const VInterface* interfaceAt(const VInterface& descriptor, u32 slot);

} // namespace velt
