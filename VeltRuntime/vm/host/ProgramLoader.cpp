/*
 * Loads a program from source text or class documents, chosen by the extension of its name, and
 * prepares it to run or writes its classes out. An application is read from its file, while an
 * applet's main text comes from memory and its further documents through the host's reader. All
 * paths add to the one class table of the runtime, so a compilation that fails for an applet or
 * for class files takes its classes out again. Failures travel up as false, an empty optional or
 * 0, and each level prints its own message on the way.
 */
#include "vm/host/ProgramLoader.h"

#include "classdoc/ClassFiles.h"
#include "frontend/VSourceUnit.h"
#include "model/Utilities.h"
#include "model/VClassRegistry.h"
#include "vm/Program.h"
#include "vm/host/AppletClasses.h"
#include "vm/host/Guarded.h"

namespace velt {
namespace {

enum class FileKind { Source, ClassDocument };

// The extension is lowered first, so Main.VELT is source as well. For any other extension the
// error is printed here and the result is empty.
std::optional<FileKind> kindOf(std::u16string_view fileName)
{
    std::u16string extension = getFileExtension(fileName);
    toLowerInPlace(extension);
    if (extension == u"velt")
        return FileKind::Source;
    if (extension == u"class")
        return FileKind::ClassDocument;
    return runtimeError(u"UNRECOGNISED FILENAME EXTENSION");
}

bool readSource(VSourceUnit& unit, std::u16string_view fileName)
{
    u32 size = 0;
    const MallocBuffer content = readFile(fileName, size);
    // A file that can't be read gives no buffer, and the test stops before its pointer and size
    // are used.
    return content && unit.sourceChars().loadUtf8({content.get(), size});
}

bool compileApplication(std::u16string_view fileName)
{
    VSourceUnit unit;
    if (!readSource(unit, fileName))
        return runtimeError(u"ERROR ENCOUNTERED WHILE LOADING VELT SOURCE FROM SPECIFIED FILENAME");
    if (!unit.compile() || !prepareProgram(Extent::Whole))
        return runtimeError(u"ERROR ENCOUNTERED WHILE COMPILING VELT SOURCE CHARS");
    return true;
}

/// Classes that were left half built would be written with those of the next file, perhaps over good documents, or
/// be found as the next applet, whose methods run nothing.
template <class Compile>
bool compileWholeOrNothing(Compile compile)
{
    // Ids are positions in the class table, so its size is the id that the next class will get.
    // With 40 classes in the table, a file that fails after adding three has them at 40 to 42, and
    // deleting from 40 leaves the earlier ones alone.
    const auto firstClassId = static_cast<u32>(VClassRegistry::classTable().size());
    // An exception becomes false here, so the classes are removed after a throw too. The source
    // unit is local to the action and is gone before they are deleted.
    const bool isCompiled = guarded(compile);
    if (!isCompiled)
        VClassRegistry::deleteClassesFrom(firstClassId);
    return isCompiled;
}

// This overload takes a file name and passes an action to the template above. The file is read
// inside that action, so a failure to read is handled as a failure to compile.
bool compileWholeOrNothing(std::u16string_view fileName)
{
    return compileWholeOrNothing([&] {
        VSourceUnit unit;
        return readSource(unit, fileName) && unit.compile();
    });
}

// For an applet a text that is refused stays empty, and fails as an empty text does.

bool compileApplet(VFileReader reader, std::span<const u8> content)
{
    const auto compile = [&] {
        VSourceUnit unit;
        unit.sourceChars().loadUtf8(content);
        return unit.compile();
    };
    // The program is prepared only after the whole text has compiled, when its classes are certain
    // to stay.
    if (!compileWholeOrNothing(compile) || !prepareProgram(Extent::Open))
        return runtimeError(u"ERROR ENCOUNTERED WHILE COMPILING APPLET SOURCE CHARS");
    u32 size = 0;
    const MallocBuffer ignored(reader(u"", &size));
    return true;
}

bool loadAppletDocuments(VFileReader reader, std::u16string_view fileName, std::span<const u8> content)
{
    XMLSourceChars text;
    text.loadUtf8(content);
    // The main document is already in memory, so its name serves only to give the directory that
    // goes to the loader along with the reader.
    std::u16string directory;
    appendDirectoryPart(fileName, directory);
    if (!loadXmlApplication(text, directory, reader) || !prepareProgram(Extent::Open))
        return runtimeError(u"UNABLE TO LOAD VELT XML CONTROL");
    return true;
}

std::optional<u32> findAppletClass()
{
    // The result is followed without a check, because a runtime does not finish its start-up
    // unless this class exists.
    const u32 appletId = libManager->findClass(appletClassName)->classId();
    // The first match in the order of loading wins, so a text with two applets gives the earlier
    // one. Loaded entries that are not classes are passed over.
    for (const LoadedClass& loaded : VClassRegistry::loadedClasses())
        if (loaded.descriptor->asClass() && VClassRegistry::isSubclassOf(loaded.descriptor->classId(), appletId))
            return loaded.descriptor->classId();
    return runtimeError(u"NO APPLET CLASS FOUND WITHIN THE LOADED CLASSES");
}

} // namespace

bool loadApplicationFile(std::u16string_view fileName)
{
    const std::optional<FileKind> kind = kindOf(fileName);
    if (kind == FileKind::Source && !compileApplication(fileName))
        return runtimeError(u"UNABLE TO LOAD VELT SOURCE CODE APPLICATION");
    if (kind == FileKind::ClassDocument && !(loadXmlApplicationFile(fileName) && prepareProgram(Extent::Whole)))
        return runtimeError(u"UNABLE TO LOAD VELT XML APPLICATION");
    // An unknown extension matches neither test above and ends here as false, its error already
    // printed.
    return kind.has_value();
}

u32 loadAppletClass(VFileReader reader, std::u16string_view fileName, std::span<const u8> content)
{
    const std::optional<FileKind> kind = kindOf(fileName);
    if (!kind)
        return 0;
    const bool isLoaded =
        kind == FileKind::Source ? compileApplet(reader, content) : loadAppletDocuments(reader, fileName, content);
    // A program that loads but holds no applet gives 0, just as one that fails to load does.
    return isLoaded ? findAppletClass().value_or(0) : 0;
}

bool compileToClassFiles(std::u16string_view sourceFile, std::u16string_view outputDirectory)
{
    if (!compileWholeOrNothing(sourceFile))
        return false;
    // This runs between compiling and writing, so that it acts on the classes before their
    // documents are made.
    dropInferableLocalTypes();
    // The empty name is the current directory, as for `veltc` without `-o`, not the root of the file system.
    if (!writeClassFiles(outputDirectory.empty() ? u"." : outputDirectory))
        return runtimeError(u"ERROR WHILE SERIALIZING CLASSES");
    return true;
}

} // namespace velt
