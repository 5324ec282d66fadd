// Loads the document of a main class and every document that it leads to.
#pragma once

#include "classdoc/VXMLParser.h"
#include "velt/Exports.h"

namespace velt {

class VClassFileLoader {
public:
    VClassFileLoader(std::u16string_view directory, VFileReader fileReader)
        : directory_(directory), fileReader_(fileReader)
    {
    }

    /// The classes still have to be finished. Null after printing why not; what was created stays in the class table.
    VClass* loadMainClass(XMLDocument&& parsed);

private:
    bool addReader(XMLDocument&& parsed, VClassType kind);
    bool loadReferencedClasses();
    bool loadRequestedDocument();
    std::unique_ptr<XMLDocument> readXmlDocument(const std::u16string& path) const;
    bool parseBodies();

    std::u16string directory_;
    VFileReader fileReader_;
    ClassRequest request_;
    /// In the order in which their classes were first needed.
    std::vector<std::unique_ptr<VXMLParserInterface>> readers_;
};

/// Where the document of the class lies in the directory: under its bare name when the directory is empty.
std::u16string classFilePath(std::u16string_view directory, std::u16string_view className);

} // namespace velt
