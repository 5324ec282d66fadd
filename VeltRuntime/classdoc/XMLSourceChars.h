// The text of an XML document, and the parser of the small, strict dialect in which class documents are written.
#pragma once

#include "frontend/SourceChars.h"

#include <memory>

namespace velt {

class XMLDocument;

class XMLSourceChars final : public SourceChars {
public:
    /// Null, without a message, when the text is not in the dialect.
    std::unique_ptr<XMLDocument> parse() const;
};

} // namespace velt
