#include "VeltControl/PersistentControl.h"

namespace velt {
namespace {

// In a stream a number is its four bytes, and a text is its length followed by its code units.
constexpr u32 lengthOfNoText = 0xFFFFFFFF;

template <std::integral T>
bool read(IStream& stream, T& number)
{
    return !failed(stream.Read(std::as_writable_bytes(std::span(&number, 1))));
}

bool read(IStream& stream, BStr& text)
{
    u32 length = 0;
    if (!read(stream, length))
        return false;
    text = length == lengthOfNoText ? BStr() : u"";
    // The text grows unit by unit, so that a damaged length costs no more memory than the stream is long.
    for (char16_t unit = 0; text && text->size() < length; *text += unit)
        if (!read(stream, unit))
            return false;
    return true;
}

bool write(IStream& stream, u32 number)
{
    return !failed(stream.Write(std::as_bytes(std::span(&number, 1))));
}

bool write(IStream& stream, const BStr& text)
{
    if (!text)
        return write(stream, lengthOfNoText);
    return write(stream, static_cast<u32>(text->size())) && !failed(stream.Write(std::as_bytes(std::span(*text))));
}

} // namespace

HResult PersistentControl::Load(IStream& stream)
{
    std::vector<MappedProperty> properties = propertyMap();
    for (MappedProperty& property : properties)
        if (!std::visit([&](auto& value) { return read(stream, value); }, property.value))
            return HResult::Fail;
    for (const MappedProperty& property : properties)
        property.set(property.value);
    return HResult::Ok;
}

HResult PersistentControl::Save(IStream& stream)
{
    for (const MappedProperty& property : propertyMap())
        if (!std::visit([&](const auto& value) { return write(stream, value); }, property.value))
            return HResult::Fail;
    return HResult::Ok;
}

HResult PersistentControl::Load(IPropertyBag& bag)
{
    for (const MappedProperty& property : propertyMap())
        if (Variant value; !failed(bag.Read(property.name, value)) && value.index() == property.value.index())
            property.set(value);
    return HResult::Ok;
}

HResult PersistentControl::Save(IPropertyBag& bag)
{
    for (const MappedProperty& property : propertyMap())
        if (const HResult result = bag.Write(property.name, property.value); failed(result))
            return result;
    return HResult::Ok;
}

void* PersistentControl::findInterface(const Guid& wanted)
{
    void* found = IPersistStreamInit::findInterface(wanted);
    return found ? found : IPersistPropertyBag::findInterface(wanted);
}

} // namespace velt
