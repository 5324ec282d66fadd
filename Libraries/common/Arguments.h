// Strings and arrays as the parameters of a library's natives. Both are the runtime's objects, seen through its
// interface.
#pragma once

#include "velt/Native.h"
#include "velt/VArrayBase.h"

namespace velt {

/// A `String` that is not null.
class StringArgument {
public:
    explicit StringArgument(VObject& string) : string_(string) {}

    std::string utf8() const;

private:
    VObject& string_;
};

/// An `Array` that is not null. It may hold elements of any class.
class AnyArray {
public:
    explicit AnyArray(VArrayBase& array);

    u32 length() const { return length_; }
    u32 byteSize() const { return byteSize_; }
    bool holdsReferences() const { return holdsReferences_; }

    /// The elements' bytes. Stops the program when they are references, which are not data.
    void* data() const;
    /// The object that an element refers to, for an array that holds references.
    VObject* objectAt(u32 index) const;

private:
    VObject& array_;
    u8* data_;
    u32 length_;
    u32 byteSize_;
    bool holdsReferences_;
};

/// An array declared as `Element[]`. A program can still pass any other, so its bytes decide how much it holds.
template <class Element>
class ArrayOf : public AnyArray {
public:
    using AnyArray::AnyArray;

    /// Whether it has `count` elements, and room for as many of the declared type.
    bool holds(u64 count) const { return count <= length() && count <= byteSize() / sizeof(Element); }
    Element* data() const { return static_cast<Element*>(AnyArray::data()); }
};

/// Reads a reference to an `Object` that must be there, and shows it as a `View`.
template <class View, class Object>
struct NativeView {
    static constexpr u32 size = sizeof(Reference);
    static View read(const u8* slot) { return View(NativeValue<Object&>::read(slot)); }
};

template <>
struct NativeValue<StringArgument> : NativeView<StringArgument, VObject> {
};

template <std::derived_from<AnyArray> Array>
struct NativeValue<Array> : NativeView<Array, VArrayBase> {
};

} // namespace velt
