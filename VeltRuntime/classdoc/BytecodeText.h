// Bytecode as a document holds it: hexadecimal text, with the document's own indexes for classes and members.
#pragma once

#include "classdoc/DocumentIndexes.h"

namespace velt {

/// Gives an index to everything that the code names. Nothing when the code is malformed.
std::optional<std::u16string> writeBytecodeText(const VMethodBytecode& method, DocumentNumbering& numbering);

/// The method must have its switch maps. Prints why when the text can't be decoded; what the code does is for the
/// verifier to judge.
std::optional<CodeVector> readBytecodeText(std::u16string_view text, const IndexMaps& indexes,
                                           const VMethodBytecode& method);

} // namespace velt
