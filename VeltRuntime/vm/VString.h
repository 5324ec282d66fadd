// The native object of `String`: UTF-16 text that only a constructor writes.
#pragma once

#include "velt/Text.h"
#include "vm/CellHeap.h"

#include <string_view>

namespace velt {

class VString final : public VObject {
public:
    explicit VString(ObjectSite site, std::u16string_view text = {});
    VString(const VString& source, ObjectMap* objectMap);

    /// A `String`, made as `makeObject` makes objects.
    static VString* make(std::u16string_view text) { return make(text, {}, text.find(u'\0') != text.npos); }
    /// The language's concatenation, whose result ends before its first U+0000.
    template <class Left, class Right>
    static VString* join(const Left& left, const Right& right)
    {
        return make(untilZero(left), holdsZero(left) ? std::u16string_view() : untilZero(right), false);
    }

    static VObject* createInstance(VClass* cls);
    static void loadImplementation();

    VObject* copy(ObjectMap* objectMap) const override;
    std::u16string getText() const override { return std::u16string(text()); }

    /// A zero unit follows it.
    std::u16string_view text() const { return {units_, length_}; }
    /// The text up to its first U+0000.
    std::u16string_view terminatedText() const { return holdsZero_ ? untilTerminator(text()) : text(); }
    void setText(std::u16string_view text);
    /// The same for a text of one unit, which a scanner makes of each character it reads: in the room of a string made
    /// by `new`, that takes a few stores.
    void setUnit(char16_t unit)
    {
        if (unitsInRoom_ == 0 || longText_.data())
            return setText({&unit, 1});
        auto* units = reinterpret_cast<char16_t*>(attributes());
        units[0] = unit;
        units[1] = u'\0';
        units_ = units;
        length_ = 1;
        holdsZero_ = unit == u'\0';
    }

private:
    static VString* make(std::u16string_view text, std::u16string_view more, bool holdsZero);
    void fill(u8* room, std::u16string_view text, std::u16string_view more, bool holdsZero);
    void clearText();

    static bool holdsZero(const VString& string) { return string.holdsZero_; }
    static bool holdsZero(char16_t unit) { return unit == 0; }
    static std::u16string_view untilZero(const VString& string) { return string.terminatedText(); }
    static std::u16string_view untilZero(const char16_t& unit) { return {&unit, unit != 0 ? 1u : 0u}; }

    /// The room for a text that a `String` made by `new` has in its cell: a scanner makes a string of each character,
    /// which would otherwise take a malloc and a free.
    static constexpr u8 roomForUnits = 7;

    // A short text lies in the object's own cell, right after the object.
    const char16_t* units_ = u"";
    u32 length_ = 0;
    bool holdsZero_ = false;
    u8 unitsInRoom_ = 0; // How many units, before the terminator, fit there for `setText`.
    ExternalBuffer longText_;
};

} // namespace velt
