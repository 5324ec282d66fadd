// An XML document that is a class document, and so knows its sections. A section that is absent is null.
#pragma once

#include "classdoc/XMLDocument.h"
#include "model/VClass.h"

namespace velt {

enum class DocumentKind : u32 { Unknown, Interface, Class };

class VXMLDocInterface : public XMLDocument {
public:
    /// For writing: it has the sections that the descriptor needs, all of them empty.
    explicit VXMLDocInterface(const VInterface& descriptor);
    /// For reading a document that has a root. Throws VRuntimeException when it doesn't name its class.
    explicit VXMLDocInterface(XMLDocument&& parsed);

    static DocumentKind getDocumentKind(const XMLDocument& document);

    const std::u16string& className() const { return root()->findNameData()->text(); }
    void dropEmptyReferences();

    XMLElementComplex* parents = nullptr;
    XMLElementComplex* references = nullptr;
    XMLElementComplex* methods = nullptr;

private:
    void writeHeader(const VInterface& descriptor);
};

class VXMLDocClass final : public VXMLDocInterface {
public:
    explicit VXMLDocClass(const VClass& descriptor);
    explicit VXMLDocClass(XMLDocument&& parsed);

    XMLElementComplex* stringPool = nullptr;
    XMLElementComplex* attributes = nullptr;
};

/// The parents that a document names, in their order. `Object` goes without saying.
std::vector<const VInterface*> storedParents(const VInterface& descriptor);

} // namespace velt
