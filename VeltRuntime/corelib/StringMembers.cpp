#include "corelib/VNumber.h"

namespace velt {
namespace {

/// The standard comparison of UTF-16 takes one unit at a time. Most strings that differ do so in their length or their
/// first unit, and a string of one character is common, so those are seen before memcmp is called.
[[gnu::always_inline]] inline bool haveSameText(const VString& left, const VString& right)
{
    const std::u16string_view first = left.text(), second = right.text();
    if (first.size() != second.size() || (!first.empty() && first[0] != second[0]))
        return false;
    return first.size() <= 1 ||
           std::memcmp(first.data() + 1, second.data() + 1, (first.size() - 1) * sizeof(char16_t)) == 0;
}

} // namespace

void VString::loadImplementation()
{
    Members members(coreClasses::String);
    members.constructor({}, [](VString&) {});
    members.constructor({u"value"}, [](VString& self, const VString& value) { self.setText(value.text()); });
    members.constructor({u"value"}, [](VString& self, const VChar& value) { self.setUnit(value.value()); });
    members.constructor({u"value"}, [](VString& self, char16_t value) { self.setUnit(value); });
    members.virtualMethod(u"toString", {}, [](VString* self) { return self; });
    members.binaryOperator(u"==", [](const VString& left, const VString& right) { return haveSameText(left, right); });
    members.binaryOperator(u"!=", [](const VString& left, const VString& right) { return !haveSameText(left, right); });
    members.binaryOperator(u"+", [](const VString& left, const VString& right) { return join(left, right); });
    members.binaryOperator(u"+", [](const VString& left, const VChar& right) { return join(left, right.value()); });
    members.binaryOperator(u"+", [](const VString& left, char16_t right) { return join(left, right); });
}

} // namespace velt
