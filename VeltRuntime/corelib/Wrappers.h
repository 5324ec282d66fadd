// The wrappers of the three primitives that are no numbers: `Boolean`, `Method` and `Type`.
#pragma once

#include "corelib/VWrapper.h"

namespace velt {

class VBoolean final : public VWrapper<VBoolean, BoolByte, coreClasses::Boolean> {
public:
    using VWrapper::VWrapper;

    static void loadImplementation();
    static void initStaticAttributes();

    static std::u16string_view textOf(BoolByte value);
    static BoolByte parse(std::u16string_view text);

private:
    static inline VAttribute* falseAttribute = nullptr;
    static inline VAttribute* trueAttribute = nullptr;
};

/// A wrapper of a value that names something of the program. Such values can only be compared and shown.
template <class Self, class T, u32 classId>
class VHandleWrapper : public VWrapper<Self, T, classId> {
public:
    using VWrapper<Self, T, classId>::VWrapper;

    static void loadImplementation()
    {
        Members members(classId);
        members.instanceConstant<T>(u"value");
        Self::addValueConstructor(members);
        Self::addToString(members);
        Self::addEquality(members);
        Self::addStaticToString(members);
    }
};

class VMethod final : public VHandleWrapper<VMethod, MethodValue, coreClasses::Method> {
public:
    using VHandleWrapper::VHandleWrapper;

    /// The method's declaration, or "null" for a value that names none.
    static std::u16string textOf(MethodValue value);
};

class VTypeClass final : public VHandleWrapper<VTypeClass, TypeValue, coreClasses::Type> {
public:
    using VHandleWrapper::VHandleWrapper;

    std::u16string getText() const override { return u"Type"; }

    /// The class's short name, or "null" for a value that names none.
    static std::u16string_view textOf(TypeValue value);
};

} // namespace velt
