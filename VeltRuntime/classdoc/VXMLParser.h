// The readers that turn one document each into a class or an interface. Documents name one another, so reading comes in
// stages, and the loader takes all readers through a stage before the next. A stage that fails has printed why.
#pragma once

#include "classdoc/MethodElements.h"
#include "classdoc/ParentsWalk.h"
#include "classdoc/ReferencesWalk.h"
#include "classdoc/VXMLDocument.h"

namespace velt {

class VXMLParserInterface {
public:
    /// Creates the document's interface, so that other documents can name it from now on.
    static std::unique_ptr<VXMLParserInterface> createInterface(XMLDocument&& parsed, ClassRequest& request);

    VXMLParserInterface(std::unique_ptr<VXMLDocInterface> document, VInterface& descriptor, ClassRequest& request);
    virtual ~VXMLParserInterface() = default;

    VInterface& descriptor() const { return indexes_.ownClass(); }

    // The stages, in their order. The first two are run again for as long as they are waiting.
    Progress parseParents();
    Progress parseReferences();
    virtual bool parseBody() { return parseMethods(nullptr); }
    virtual bool checkReferences() { return true; }
    virtual bool parseBytecode() { return true; }

protected:
    bool parseMethods(BytecodeElements* bytecodeElements);

    std::unique_ptr<VXMLDocInterface> document_;
    IndexMaps indexes_;

private:
    ParentsWalk parentsWalk_;
    ReferencesWalk classesWalk_;
};

class VXMLParserClass final : public VXMLParserInterface {
public:
    static std::unique_ptr<VXMLParserInterface> createClass(XMLDocument&& parsed, ClassRequest& request);

    VXMLParserClass(std::unique_ptr<VXMLDocClass> document, VClass& descriptor, ClassRequest& request);

    bool parseBody() override;
    bool checkReferences() override;
    bool parseBytecode() override;

private:
    const VXMLDocClass& document() const { return static_cast<const VXMLDocClass&>(*document_); }
    bool parseStringPool();
    bool parseAttributes();

    ReferencesWalk membersWalk_;
    BytecodeElements bytecodeElements_;
};

/// Only an identifier names a class. Anything else could lead out of the directory once it is part of a path.
bool checkClassName(std::u16string_view name);

} // namespace velt
