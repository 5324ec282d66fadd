// The parameters that a page gives to a control.
#pragma once

#include "com/ComObject.h"
#include "com/ContainerInterfaces.h"

#include <map>

namespace velt {

class PropertyBag final : public ComObject<IPropertyBag> {
public:
    HResult Read(std::u16string_view name, Variant& value) override
    {
        // When the name is missing, `value` stays as the caller had it.
        const auto found = values_.find(name);
        if (found == values_.end())
            return HResult::MemberNotFound;
        value = found->second;
        return HResult::Ok;
    }

    HResult Write(std::u16string_view name, const Variant& value) override
    {
        values_.insert_or_assign(std::u16string(name), value);
        return HResult::Ok;
    }

private:
    // `std::less<>` lets `Read` look up a view without making a string. It compares code units, so
    // names that differ in case are different parameters.
    std::map<std::u16string, Variant, std::less<>> values_;
};

} // namespace velt
