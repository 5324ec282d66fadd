#include "vm/VString.h"

#include "model/Execution.h"
#include "vm/Collector.h"

#include <algorithm>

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

// Most texts that a program makes are a few units long, which a plain loop copies in less time than the call of memcpy
// takes. The build keeps such loops here from being vectorised, whose set-up would take longer still.

/// Gives the end of the copy.
char16_t* copyUnits(std::u16string_view text, char16_t* to)
{
    constexpr std::size_t shortText = 16;
    if (text.size() > shortText)
        return std::copy_n(text.data(), text.size(), to);
    for (const char16_t unit : text)
        *to++ = unit;
    return to;
}

bool containsZero(std::u16string_view text)
{
    bool found = false;
    for (const char16_t unit : text)
        found |= unit == u'\0';
    return found;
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

[[gnu::always_inline]] inline void VString::fill(u8* room, std::u16string_view text, std::u16string_view more,
                                                 bool holdsZero)
{
    auto* units = reinterpret_cast<char16_t*>(room);
    char16_t* end = copyUnits(more, copyUnits(text, units));
    *end = u'\0';
    units_ = units;
    length_ = static_cast<u32>(end - units);
    holdsZero_ = holdsZero;
}

VString* VString::make(std::u16string_view text, std::u16string_view more, bool holdsZero)
{
    const std::size_t bytes = bytesFor(text.size() + more.size());
    Mutator* mutator = Mutator::inHeap();
    if (mutator && sizeof(VString) + bytes <= maxCellSize) {
        return mutator->construct<VString>(
            sizeof(VString) + bytes,
            [&](u8* cell) {
                auto* string = new (cell) VString(ObjectSite(&stringClass(), cell + sizeof(VString)));
                string->fill(cell + sizeof(VString), text, more, holdsZero);
                return string;
            },
            true);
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
    return mutator->construct<VString>(
        sizeof(VString) + bytesFor(roomForUnits),
        [&](u8* cell) {
            auto* string = new (cell) VString(ObjectSite(cls, cell + sizeof(VString)));
            string->unitsInRoom_ = roomForUnits;
            return string;
        },
        true);
}

VObject* VString::copy(ObjectMap* objectMap) const
{
    return new VString(*this, objectMap);
}

void VString::setText(std::u16string_view text)
{
    // An empty text needs no room, and a string without room must not put its terminator in the attributes: those of
    // a plain `String` are null, and those of a derived class are the program's.
    if (text.empty())
        return clearText();
    const bool holdsZero = containsZero(text);
    if (text.size() <= unitsInRoom_) {
        if (longText_.data())
            longText_ = {};
        return fill(attributes(), text, {}, holdsZero);
    }
    ExternalBuffer room = ExternalBuffer::uninitialized(bytesFor(text.size()));
    fill(room.data(), text, {}, holdsZero);
    if (hasFlag(OBJECT_OWNS_ONLY_ITS_CELL))
        clearFlag(OBJECT_OWNS_ONLY_ITS_CELL);
    longText_ = std::move(room);
}

void VString::clearText()
{
    units_ = u"";
    length_ = 0;
    holdsZero_ = false;
    longText_ = {};
}

std::unique_ptr<VObject> newPoolString(std::u16string_view text)
{
    auto string = std::make_unique<VString>(&stringClass(), text);
    string->setFlag(OBJECT_POOL_CONSTANT);
    return string;
}

} // namespace velt
