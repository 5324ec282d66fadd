// The form of a type library: what scripts and tools can learn of a class without its headers.
#pragma once

#include "com/Com.h"

#include <span>
#include <string_view>

namespace velt {

using DispatchId = i32;

/// A property of type text, which can be read and set.
struct PropertyDescription {
    std::u16string_view name;
    DispatchId id;
    std::u16string_view help;
};

struct InterfaceDescription {
    std::u16string_view name;
    Guid id;
    std::u16string_view help;
    /// A dual interface can be called directly as well as through IDispatch.
    bool isDual;
    std::span<const PropertyDescription> properties;
};

struct ClassDescription {
    std::u16string_view name;
    Guid id;
    std::u16string_view help;
    InterfaceDescription defaultInterface;
    InterfaceDescription defaultSource;
};

struct TypeLibraryDescription {
    std::u16string_view name;
    Guid id;
    std::u16string_view help;
    std::u16string_view version;
    ClassDescription coclass;
};

} // namespace velt
