// The writer of class documents.
#pragma once

#include "classdoc/VXMLDocument.h"

namespace velt {

/// The document of a finished class or interface. Null after printing why not.
std::unique_ptr<VXMLDocInterface> createDocument(const VInterface& descriptor);

} // namespace velt
