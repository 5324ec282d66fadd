#include "vm/VString.h"

#include "model/Execution.h"
#include "vm/Collector.h"

namespace velt {
namespace {

// A program that keeps doubling a string meets this before it has used up the machine's memory.
constexpr std::size_t maxLength = std::size_t{1} << 30;

std::size_t bytesFor(std::size_t length)
{
    if (length > maxLength)
        throw VRuntimeException(u"STRING IS TOO LONG TO ALLOCATE");
    return (length + 1) * sizeof(char16_t);
}

VClass& stringClass()
{
    return VClassRegistry::classAt(coreClasses::String);
}

} // namespace

VString::VString(ObjectSite site, std::u16string_view text) : VObject(site)
{
    if (!text.empty())
        setText(text);
}

VString::VString(const VString& source, ObjectMap* objectMap) : VObject(source, objectMap)
{
    setText(source.text());
}

VString* VString::make(std::u16string_view text, std::u16string_view more, bool holdsZero)
{
    const std::size_t bytes = bytesFor(text.size() + more.size());
    Mutator* mutator = Mutator::inHeap();
    if (mutator && sizeof(VString) + bytes <= maxCellSize) {
        return mutator->construct<VString>(sizeof(VString) + bytes, [&](u8* cell) {
            auto* string = new (cell) VString(ObjectSite(&stringClass(), cell + sizeof(VString)));
            string->fill(cell + sizeof(VString), text, more, holdsZero);
            return string;
        });
    }
    ExternalBuffer room = ExternalBuffer::uninitialized(bytes);
    auto* string = makeObject<VString>(stringClass());
    string->fill(room.data(), text, more, holdsZero);
    string->longText_ = std::move(room);
    return string;
}

VObject* VString::createInstance(VClass* cls)
{
    Mutator* mutator = Mutator::inHeap();
    if (!mutator || cls != &stringClass())
        return makeObject<VString>(*cls);
    return mutator->construct<VString>(sizeof(VString) + bytesFor(roomForUnits), [&](u8* cell) {
        auto* string = new (cell) VString(ObjectSite(cls, cell + sizeof(VString)));
        string->unitsInRoom_ = roomForUnits;
        return string;
    });
}

VObject* VString::copy(ObjectMap* objectMap) const
{
    return new VString(*this, objectMap);
}

void VString::setText(std::u16string_view text)
{
    const bool holdsZero = text.find(u'\0') != text.npos;
    if (text.size() <= unitsInRoom_) {
        longText_ = {};
        return fill(attributes(), text, {}, holdsZero);
    }
    ExternalBuffer room = ExternalBuffer::uninitialized(bytesFor(text.size()));
    fill(room.data(), text, {}, holdsZero);
    longText_ = std::move(room);
}

void VString::fill(u8* room, std::u16string_view text, std::u16string_view more, bool holdsZero)
{
    auto* units = reinterpret_cast<char16_t*>(room);
    std::size_t length = text.copy(units, text.size());
    length += more.copy(units + length, more.size());
    units[length] = u'\0';
    units_ = units;
    length_ = static_cast<u32>(length);
    holdsZero_ = holdsZero;
}

std::unique_ptr<VObject> newPoolString(std::u16string_view text)
{
    auto string = std::make_unique<VString>(&stringClass(), text);
    string->setFlag(OBJECT_POOL_CONSTANT);
    return string;
}

} // namespace velt
