// The plain assignment `target = value`.
#pragma once

#include "backend/VExpression.h"

namespace velt {

/// The target is a variable, and the value has been prepared for the types that the target may have.
ExpressionPtr createAssignment(SourcePosition source, ExpressionPtr target, ExpressionPtr value);

} // namespace velt
