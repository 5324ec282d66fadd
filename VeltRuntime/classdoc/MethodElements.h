// The element "method", which defines a method of the document's class or names one that its bytecode uses.
#pragma once

#include "classdoc/DocumentIndexes.h"
#include "classdoc/XMLNode.h"

namespace velt {

/// Appends the method's declaration to the parent, and gives that element or null.
XMLElementComplex* serialize(const VMethodAbstract& method, DocumentNumbering& numbering, XMLElementComplex& parent);
/// Adds what only the document of the method's own class holds: its frame, its maps and its code.
bool writeImplementation(const VMethodBytecode& method, std::u16string bytecodeText, DocumentNumbering& numbering,
                         XMLElementComplex& element);

/// The elements whose code is still to be read, by method index. Code can name members that are declared after it.
using BytecodeElements = std::map<u16, const XMLElementBase*>;

/// Adds the method, without its code, to the document's class or interface. An interface has no `bytecodeElements`.
bool readMethodElement(IndexMaps& indexes, BytecodeElements* bytecodeElements, const XMLElementBase& element);
/// Gives one of the methods that `readMethodElement` has recorded its code.
bool readMethodCode(const IndexMaps& indexes, u16 methodIndex, const XMLElementBase& element);
/// Finds the method in its owner.
bool resolveMethod(IndexMaps& indexes, const VBaseClass& owner, const XMLElementBase& element);

} // namespace velt
