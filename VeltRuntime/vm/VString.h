// The native object of `String`: UTF-16 text that only a constructor writes.
#pragma once

#include "vm/CellHeap.h"

#include <string_view>

namespace velt {

class VString final : public VObject {
public:
    explicit VString(ObjectSite site, std::u16string_view text = {});
    VString(const VString& source, ObjectMap* objectMap);

    /// A `String` with the two texts one after the other, made as `makeObject` makes objects.
    static VString* make(std::u16string_view text, std::u16string_view more = {});
    /// The language's concatenation, whose result ends before its first U+0000.
    static VString* join(std::u16string_view left, std::u16string_view right);

    static VObject* createInstance(VClass* cls);
    static void loadImplementation();

    VObject* copy(ObjectMap* objectMap) const override;
    std::u16string getText() const override { return std::u16string(text_); }

    /// A zero unit follows it.
    std::u16string_view text() const { return text_; }
    void setText(std::u16string_view text);

private:
    void fill(u8* room, std::u16string_view text, std::u16string_view more);

    // A short text lies in the object's own cell, right after the object.
    std::u16string_view text_ = u"";
    ExternalBuffer longText_;
};

} // namespace velt
