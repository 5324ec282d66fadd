// The element "paramList" of a method. It holds "parameter" elements with their frame indexes for a bytecode method,
// and bare type elements for any other. The names of parameters are not stored.
#pragma once

#include "classdoc/DocumentIndexes.h"
#include "classdoc/XMLNode.h"

namespace velt {

/// Adds nothing to the method's element when there are no parameters.
bool writeParamList(const VMethodAbstract& method, DocumentNumbering& numbering, XMLElementComplex& methodElement);
std::optional<VParamList> readParamList(const ClassIndexMap& classes, const XMLElementComplex& methodElement);

} // namespace velt
