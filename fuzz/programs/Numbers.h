// The language's arithmetic, worked out apart from the interpreter's.
#pragma once

#include "programs/Model.h"

#include <string_view>

namespace velt::fuzz {

/// Whether a number converts by itself to the other type.
bool widensTo(const Type& from, const Type& to);
/// A cast between numbers. Any other value stays as it is.
Value converted(Value value, const Type& from, const Type& to);
/// The number of this type for an integer.
Value numberOf(i64 integer, const Type& type);

Value computed(std::string_view operation, Value left, Value right, const Type& type);
bool compared(std::string_view relation, Value left, Value right, const Type& type);

} // namespace velt::fuzz
