/*
 * Reads the documents that the main class leads to, one request at a time, with one reader for
 * each. Classes have to be known before bodies are read, and bodies before members are resolved,
 * so the work goes in phases over the whole list of readers: classes, bodies, member references,
 * bytecode. A reader that meets a class not yet loaded leaves its name and kind in request_, which
 * it shares with the loader, and is asked again after the load.
 */
#include "classdoc/VClassFileLoader.h"

#include "classdoc/XMLSourceChars.h"
#include "model/Utilities.h"
#include "velt/Text.h"

#include <algorithm>
#include <unordered_map>

namespace velt {
namespace {

Failure reportInitializationFailure(VClassType kind)
{
    return runtimeError(kind == VClassType::Class ? u"ERROR ENCOUNTERED WHILE INITIALIZING CLASS PARSER"
                                                  : u"ERROR ENCOUNTERED WHILE INITIALIZING INTERFACE PARSER");
}

/// Takes a reader on towards knowing every class that its document names.
Progress resolveClasses(VXMLParserInterface& reader)
{
    const VClassType kind = reader.descriptor().getClassType();
    // Asked again after each wait, even if it was the references that waited, so parseParents()
    // has to give Done again for parents already read.
    Progress progress = reader.parseParents();
    if (progress == Progress::Failed)
        reportInitializationFailure(kind);
    if (progress != Progress::Done)
        return progress;
    progress = reader.parseReferences();
    if (progress == Progress::Failed)
        runtimeError(kind == VClassType::Class ? u"ERROR ENCOUNTERED WHILE PARSING CLASS REFERENCES"
                                               : u"ERROR ENCOUNTERED WHILE PARSING INTERFACE REFERENCES");
    return progress;
}

} // namespace

std::u16string classFilePath(std::u16string_view directory, std::u16string_view className)
{
    // Without a directory the document lies beside the one that names it, not at the root of the file system.
    if (directory.empty())
        return concatStrings(className, u".class");
    return concatStrings(directory, directory.ends_with(u'/') ? u"" : u"/", className, u".class");
}

VClass* VClassFileLoader::loadMainClass(XMLDocument&& parsed)
{
    if (!addReader(std::move(parsed), VClassType::Class) || !loadReferencedClasses())
        return nullptr;
    u32 size = 0;
    const MallocBuffer ignored(fileReader_(u"", &size));

    if (!parseBodies())
        return runtimeError(u"ERROR ENCOUNTERED WHILE PARSING CLASS INTERFACE");
    // Follows the bodies of all readers, since a member may be defined in a document that was
    // added later than the one that names it.
    if (!std::ranges::all_of(readers_, &VXMLParserInterface::checkReferences))
        return runtimeError(u"ERROR ENCOUNTERED WHILE PARSING THE REMAINING CLASS REFERENCES");
    if (!std::ranges::all_of(readers_, &VXMLParserInterface::parseBytecode))
        return runtimeError(u"ERROR ENCOUNTERED WHILE PARSING BYTECODE");
    return readers_.front()->descriptor().asClass();
}

bool VClassFileLoader::addReader(XMLDocument&& parsed, VClassType kind)
{
    const bool isClass = kind == VClassType::Class;
    if (VXMLDocInterface::getDocumentKind(parsed) != (isClass ? DocumentKind::Class : DocumentKind::Interface))
        return runtimeError(u"INVALID TYPE OF VELT XML DOCUMENT ENCOUNTERED");
    const auto create = isClass ? VXMLParserClass::createClass : VXMLParserInterface::createInterface;
    std::unique_ptr<VXMLParserInterface> reader = create(std::move(parsed), request_);
    if (!reader)
        return reportInitializationFailure(kind);
    readers_.push_back(std::move(reader));
    return true;
}

bool VClassFileLoader::loadReferencedClasses()
{
    // Each of these waits for the class of the one after it.
    std::vector<VXMLParserInterface*> chain{readers_.front().get()};
    // If Main needs A and A needs B, the chain grows to Main, A, B. Then B is finished and popped,
    // A is asked again and finished, and Main comes last.
    while (!chain.empty()) {
        const Progress progress = resolveClasses(*chain.back());
        if (progress != Progress::Waiting) {
            // Tells the reader below, which is asked next, how its request ended. The value left
            // at the end is that of the main reader, the last to be popped.
            request_.hasFailed = progress == Progress::Failed;
            chain.pop_back();
        } else if (loadRequestedDocument()) {
            chain.push_back(readers_.back().get());
        } else {
            // The chain stays as it is, so the waiting reader is asked again with its request
            // marked as failed. It must not answer Waiting to that, or the same load is tried
            // again.
            request_.hasFailed = true;
        }
    }
    return !request_.hasFailed;
}

bool VClassFileLoader::loadRequestedDocument()
{
    if (!checkClassName(request_.name))
        return false;
    const std::unique_ptr<XMLDocument> parsed = readXmlDocument(classFilePath(directory_, request_.name));
    if (!parsed)
        return runtimeError(u"UNABLE TO PARSE THE SPECIFIED XML DOCUMENT");
    if (!addReader(std::move(*parsed), request_.kind))
        return false;
    // The name is known only once the reader is made. A document of another class would leave the
    // requested one missing when the waiting reader is asked again.
    if (readers_.back()->descriptor().name() != request_.name)
        return runtimeError(u"REFERENCED CLASS FILE DEFINES A CLASS OF ANOTHER NAME");
    return true;
}

std::unique_ptr<XMLDocument> VClassFileLoader::readXmlDocument(const std::u16string& path) const
{
    u32 size = 0;
    const MallocBuffer bytes(fileReader_(path.c_str(), &size));
    if (!bytes)
        return runtimeError(u"ERROR ENCOUNTERED WHILE LOADING REFERENCED CLASS FILE");
    XMLSourceChars text;
    if (std::unique_ptr<XMLDocument> parsed = text.loadUtf8({bytes.get(), size}) ? text.parse() : nullptr)
        return parsed;
    return runtimeError(u"ERROR ENCOUNTERED WHILE PARSING BUFFER FOR XML DOCUMENT");
}

/// Whether a method overrides another is settled when it is added, so the bodies of its ancestors are read first.
bool VClassFileLoader::parseBodies()
{
    // An entry is taken out at its first visit, so the body of a shared parent is read once. A
    // parent that has no reader in this load is not in the map and is passed over.
    std::unordered_map<const VInterface*, VXMLParserInterface*> unvisited;
    for (const auto& reader : readers_)
        unvisited[&reader->descriptor()] = reader.get();

    struct Task {
        const VInterface* descriptor;
        /// Set for the second visit, which comes after those of the parents.
        VXMLParserInterface* reader = nullptr;
    };
    std::vector<Task> tasks;
    for (auto reader = readers_.rbegin(); reader != readers_.rend(); ++reader)
        tasks.push_back({&(*reader)->descriptor()});
    while (!tasks.empty()) {
        // A copy, since the pushes below may move the memory of the stack.
        const Task task = tasks.back();
        tasks.pop_back();
        if (task.reader && !task.reader->parseBody())
            return false;
        if (const auto entry = unvisited.extract(task.descriptor)) {
            // Pushed before the parents and so taken off after them: for D with the parent C and
            // the grandparent B, the bodies are read in the order B, C, D.
            tasks.push_back({task.descriptor, entry.mapped()});
            task.descriptor->forEachParent([&](const VInterface& parent) { tasks.push_back({&parent}); });
        }
    }
    return true;
}

} // namespace velt
