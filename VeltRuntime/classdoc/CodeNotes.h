// What bytecode doesn't say of itself: which of its constants are class ids, and the types of locals that the verifier
// can't infer. The elements "typeConstants" and "localTypes" are optional, and a reader that doesn't know them can
// still read everything else.
#pragma once

#include "classdoc/DocumentIndexes.h"
#include "classdoc/XMLNode.h"

namespace velt {

/// Appends those of the two elements that have anything to say.
bool writeCodeNotes(const VMethodBytecode& method, DocumentNumbering& numbering, XMLElementComplex& methodElement);

/// For a method that has its code, in which the type constants become the ids that their classes have now.
bool readCodeNotes(const XMLElementComplex& methodElement, const ClassIndexMap& classes, VMethodBytecode& method);

} // namespace velt
