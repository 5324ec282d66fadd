// An XML document: a declaration, one root element, and comments around it.
#pragma once

#include "classdoc/XMLNode.h"

namespace velt {

class XMLDocument {
public:
    XMLDocument() = default;
    XMLDocument(XMLDocument&&) = default;
    virtual ~XMLDocument() = default;

    // Each appends a top-level node.
    XMLDeclaration& addDeclaration();
    XMLElementRoot& addRoot(std::u16string_view name);
    void addComment(std::u16string_view text);

    /// Null when the text held no element.
    XMLElementRoot* root() const { return root_; }

    /// Adds a child of the root directly behind its child "references". Null when it has none.
    XMLElementComplex* insertAfterReferences(std::u16string_view name);

    std::u16string serialize() const;

private:
    XMLNodes nodes_;
    XMLElementRoot* root_ = nullptr;
};

} // namespace velt
