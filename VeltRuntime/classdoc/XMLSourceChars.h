// The text of an XML document, and the parser of the small, strict dialect in which class documents are written.
#pragma once

#include "frontend/SourceChars.h"

#include <memory>

namespace velt {

class XMLDocument;

class XMLSourceChars final : public SourceChars {
public:
    /// Null, without a message, when the text is not in the dialect. Null with a message that names the place when
    /// the bytes that it was loaded from held a sequence that is not UTF-8.
    std::unique_ptr<XMLDocument> parse() const;
};

} // namespace velt
