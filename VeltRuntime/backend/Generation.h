// The sequences of code that many kinds of node share: values handed to a place of another type, and statements.
#pragma once

#include "backend/CodeBuilder.h"

namespace velt {

/// Whether a value looks different once it lies in a place of that type: widened, given an interface offset or boxed.
bool changesRepresentation(const VType& value, const VType& place);

/// Makes the top operand fit a place that resolution has found it assignable to. A class keeps its representation where
/// one of its ancestors is expected.
void emitImplicitConversion(CodeBuilder& code, u32 fromClassId, u32 toClassId);

/// The node's code, then its conversion to the class.
bool generateAs(const VExpression& node, u32 classId, CodeBuilder& code);
bool generateArguments(ExpressionSpan arguments, const VParamList& parameters, CodeBuilder& code);
bool generateArgumentsForTypes(ExpressionSpan arguments, const VTypeList& types, CodeBuilder& code);

/// The node's code, after which whatever it left on the operand stack is dropped.
bool generateStatement(const VExpression& node, CodeBuilder& code);

} // namespace velt
