// What all classes that wrap one primitive value have in common. No operation but a constructor changes the value.
#pragma once

#include "corelib/Members.h"
#include "vm/Collector.h"
#include "vm/VString.h"

#include <functional>

namespace velt {

/// `Self` derives from it, and gives the text of a value as `textOf`.
template <class Self, class T, u32 wrapperClassId>
class VWrapper : public VObject {
public:
    using Value = T;
    static constexpr u32 classId = wrapperClassId;

    explicit VWrapper(ObjectSite site) : VObject(site) {}
    VWrapper(const VWrapper& source, ObjectMap* objectMap) : VObject(source, objectMap) {}

    /// Dozens of natives make one, so it is not worth a copy in each.
    [[gnu::noinline]] static Self* make(T value)
    {
        Self* wrapper = makeObject<Self>(VClassRegistry::classAt(classId));
        wrapper->setValue(value);
        return wrapper;
    }

    VObject* copy(ObjectMap* objectMap) const override { return new Self(*this, objectMap); }
    std::u16string getText() const override { return std::u16string(Self::textOf(value())); }

    /// The attribute `value`, which comes first in the storage of every derived class too.
    T value() const { return load<T>(attributes()); }
    void setValue(T value) { store(attributes(), value); }

protected:
    /// For a `Self` that reads a value from a text as `parse`.
    static void addConstructors(Members& members)
    {
        members.constructor({}, [](Self&) {});
        members.constructor({u"value"}, [](Self& self, const Self& other) { self.setValue(other.value()); });
        addValueConstructor(members);
        members.constructor({u"value"},
                            [](Self& self, const VString& text) { self.setValue(Self::parse(text.text())); });
    }

    static void addValueConstructor(Members& members)
    {
        members.constructor({u"value"}, [](Self& self, T value) { self.setValue(value); });
    }

    static void addToString(Members& members)
    {
        members.method(u"toString", {}, [](const Self& self) { return VString::make(Self::textOf(self.value())); });
    }

    static void addStaticToString(Members& members)
    {
        members.staticMethod(u"toString", {u"value"}, [](T value) { return VString::make(Self::textOf(value)); });
    }

    /// Every binary operator comes twice: for a wrapper on its right, and for a plain value.
    template <class Operation>
    static void addBinaryOperator(Members& members, Members::Name token, Operation)
    {
        members.binaryOperator(
            token, [](const Self& left, const Self& right) { return Operation{}(left.value(), right.value()); });
        members.binaryOperator(token, [](const Self& left, T right) { return Operation{}(left.value(), right); });
    }

    static void addEquality(Members& members)
    {
        addBinaryOperator(members, u"==", std::equal_to<T>());
        addBinaryOperator(members, u"!=", std::not_equal_to<T>());
    }
};

} // namespace velt
