#include "corelib/VNumber.h"

namespace velt {
namespace {

void setUnit(VString& string, char16_t unit)
{
    string.setText({&unit, 1});
}

/// The standard comparison of UTF-16 takes one unit at a time.
bool haveSameText(const VString& left, const VString& right)
{
    const std::u16string_view first = left.text(), second = right.text();
    return first.size() == second.size() &&
           std::memcmp(first.data(), second.data(), first.size() * sizeof(char16_t)) == 0;
}

} // namespace

void VString::loadImplementation()
{
    Members members(coreClasses::String);
    members.constructor({}, [](VString&) {});
    members.constructor({u"value"}, [](VString& self, const VString& value) { self.setText(value.text()); });
    members.constructor({u"value"}, [](VString& self, const VChar& value) { setUnit(self, value.value()); });
    members.constructor({u"value"}, [](VString& self, char16_t value) { setUnit(self, value); });
    members.virtualMethod(u"toString", {}, [](VString* self) { return self; });
    members.binaryOperator(u"==", [](const VString& left, const VString& right) { return haveSameText(left, right); });
    members.binaryOperator(u"!=", [](const VString& left, const VString& right) { return !haveSameText(left, right); });
    members.binaryOperator(u"+", [](const VString& left, const VString& right) { return join(left, right); });
    members.binaryOperator(u"+", [](const VString& left, const VChar& right) { return join(left, right.value()); });
    members.binaryOperator(u"+", [](const VString& left, char16_t right) { return join(left, right); });
}

} // namespace velt
