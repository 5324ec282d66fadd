// The part of a control that saves and loads its properties, in a stream or in a property bag.
#pragma once

#include "com/ControlInterfaces.h"

#include <functional>
#include <vector>

namespace velt {

class PersistentControl : public IPersistStreamInit, public IPersistPropertyBag {
public:
    /// A stream that ends early changes nothing.
    HResult Load(IStream& stream) override;
    HResult Save(IStream& stream) override;
    /// A property that the bag lacks, or holds with another type, stays as it is.
    HResult Load(IPropertyBag& bag) override;
    HResult Save(IPropertyBag& bag) override;

protected:
    struct MappedProperty {
        std::u16string_view name;
        Variant value;
        /// Is only given a value of the same type.
        std::function<void(const Variant&)> set;
    };

    ~PersistentControl() = default;

    /// The properties that last, with their present values, in the order in which they are stored.
    virtual std::vector<MappedProperty> propertyMap() = 0;

    void* findInterface(const Guid& wanted);
};

} // namespace velt
