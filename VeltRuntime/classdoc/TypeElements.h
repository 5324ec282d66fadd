// Types in class documents: the elements "type", "array" and "methodRef", and the attribute "classId" that stands for a
// plain type. Every reader prints why it gives null.
#pragma once

#include "classdoc/DocumentIndexes.h"
#include "classdoc/XMLNode.h"

namespace velt {

/// Appends the type's element to the parent.
void toXML(const VType& type, DocumentNumbering& numbering, XMLElementComplex& parent);
/// Gives a member its type: a compound one as a child, a plain one as the attribute "classId".
void writeMemberType(const VType& type, DocumentNumbering& numbering, XMLElementComplex& member);

TypePtr readTypeElement(const ClassIndexMap& classes, const XMLElementBase& element);
/// The plain type that the value of a "classId" attribute names.
TypePtr readClassIdType(const ClassIndexMap& classes, std::u16string_view text);
/// Of a "method" or a "methodRef" element.
TypePtr readReturnType(const ClassIndexMap& classes, const XMLElementBase& element);

/// Null after a message when the index names no class.
VBaseClass* findIndexedClass(const ClassIndexMap& classes, u32 index);

} // namespace velt
