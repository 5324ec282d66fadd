// The element "exHandlers" of a method: the tree of its try statements.
#pragma once

#include "classdoc/DocumentIndexes.h"
#include "classdoc/XMLNode.h"

namespace velt {

/// Adds nothing to the method's element when there are no maps.
void writeExHandlers(const VExHandlerMaps& maps, DocumentNumbering& numbering, XMLElementComplex& methodElement);
/// Offsets and frame indexes are taken as they stand. The verifier checks them along with the code.
bool readExHandlers(const XMLElementComplex& methodElement, const ClassIndexMap& classes, VExHandlerMaps& maps);

} // namespace velt
