// The element "attribute", which declares an attribute of the document's class or names one that its bytecode uses.
#pragma once

#include "classdoc/DocumentIndexes.h"
#include "classdoc/XMLNode.h"

namespace velt {

/// Appends the attribute's element to the parent.
void serialize(const VAttribute& attribute, DocumentNumbering& numbering, XMLElementComplex& parent);

/// Adds the attribute to the document's class. Throws VRuntimeException for a kind of attribute that doesn't exist, and
/// prints every other reason to fail.
bool deserializeAttribute(IndexMaps& indexes, const XMLElementBase& element);
/// Finds the attribute in its owner.
bool resolveAttribute(IndexMaps& indexes, const VClass& owner, const XMLElementBase& element);

} // namespace velt
