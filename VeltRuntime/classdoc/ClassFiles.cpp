#include "classdoc/ClassFiles.h"

#include "classdoc/VClassFileLoader.h"
#include "classdoc/VSerializer.h"
#include "model/Utilities.h"
#include "model/VClassRegistry.h"
#include "platform/HeldSignals.h"
#include "platform/Paths.h"
#include "platform/ReplaceFile.h"
#include "velt/Text.h"

#include <algorithm>

namespace velt {
namespace {

bool loadFile(std::u16string_view fileName, XMLSourceChars& text)
{
    u32 size = 0;
    const MallocBuffer bytes = readFile(fileName, size);
    return bytes && text.loadUtf8({bytes.get(), size});
}

bool finalizeLoadedClasses()
{
    VClassRegistry::addDefaultConstructors();
    VClassRegistry::layoutAttributes();
    if (!VClassRegistry::createStaticAttributeTables())
        return runtimeError(u"ERROR ENCOUNTERED WHILE CREATING THE STATIC ATTRIBUTE TABLES");
    if (!VClassRegistry::createVTables())
        return runtimeError(u"ERROR ENCOUNTERED WHILE CREATING THE V-TABLES");
    return true;
}

/// Plain ASCII where that will do, and otherwise UTF-8 behind its byte-order mark.
std::string toFileBytes(std::u16string_view text)
{
    const bool isAscii = std::ranges::all_of(text, [](char16_t unit) { return unit < 0x80; });
    return toUtf8(concatStrings(isAscii ? u"" : u"\uFEFF", text));
}

/// Names the file and gives the system's reason, in upper case as every message is.
Failure reportFileFailure(const platform::FileFailure& failure)
{
    if (failure.reason == std::errc::interrupted)
        return runtimeError(u"THE WRITE OF THE CLASS FILES WAS INTERRUPTED");
    std::u16string reason = fromUtf8Replacing(failure.reason.message());
    toUpperInPlace(reason);
    return runtimeError(
        concatStrings(u"ERROR ENCOUNTERED WHILE WRITING '", platform::pathText(failure.path), u"': ", reason));
}

bool addClassFile(platform::FileReplacement& files, const VInterface& descriptor, std::u16string_view directory)
{
    const std::unique_ptr<VXMLDocInterface> document = createDocument(descriptor);
    if (!document)
        return false;
    const std::filesystem::path path = platform::toPath(classFilePath(directory, descriptor.name()));
    return files.add(path, toFileBytes(document->serialize())) || reportFileFailure(files.failure());
}

void announce(const std::filesystem::path& path)
{
    printText(concatStrings(u"Created class file: ", platform::pathText(path), u'\n'));
}

} // namespace

VClass* loadXmlApplicationFile(std::u16string_view fileName)
{
    XMLSourceChars text;
    if (!loadFile(fileName, text))
        return runtimeError(u"ERROR ENCOUNTERED WHILE LOADING XML SOURCE CHARS FROM FILE");
    const std::optional<std::u16string> directory = absoluteDirectoryOf(fileName);
    if (!directory)
        return runtimeError(u"ERROR ENCOUNTERED WHILE INITIALIZING THE CURRENT DIRECTORY");
    VClass* mainClass = loadXmlApplication(text, *directory, readDiskFile);
    return mainClass ? mainClass : runtimeError(u"ERROR ENCOUNTERED WHILE LOADING XML SOURCE CHARS");
}

VClass* loadXmlApplication(const XMLSourceChars& text, std::u16string_view directory, VFileReader fileReader)
{
    const std::unique_ptr<XMLDocument> parsed = text.parse();
    if (!parsed)
        return runtimeError(u"UNABLE TO PARSE THE SPECIFIED XML DOCUMENT");
    VClass* mainClass = VClassFileLoader(directory, fileReader).loadMainClass(std::move(*parsed));
    if (!mainClass)
        return runtimeError(u"UNABLE TO LOAD VELT XML APPLICATION");
    if (!finalizeLoadedClasses())
        return runtimeError(u"UNABLE TO FINALIZE LOADING THE VELT XML APPLICATION");
    return mainClass;
}

bool writeClassFiles(std::u16string_view directory)
{
    // Primitives all belong to the core library, so the rest are classes and interfaces. None is put in place
    // unless all could be written. A signal that would end the process meanwhile waits until the files are as they were
    // or all in place; declared first, `held` lets it through only once `files` has removed what is left.
    const platform::HeldSignals held;
    platform::FileReplacement files;
    for (const auto& descriptor : VClassRegistry::classTable())
        if (!descriptor->isLibrary() && !addClassFile(files, *descriptor->asInterface(), directory))
            return runtimeError(u"ERROR ENCOUNTERED WHILE SERIALIZING CLASS");
    const bool isReplaced = files.replaceAll(announce) || reportFileFailure(files.failure());
    if (!isReplaced)
        return runtimeError(u"ERROR ENCOUNTERED WHILE SERIALIZING CLASS");
    return true;
}

} // namespace velt
