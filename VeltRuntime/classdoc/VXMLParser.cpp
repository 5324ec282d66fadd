/*
 * Turns a parsed document into a class or interface, one stage at a time. The factories check the
 * name, create the descriptor and hand both to a reader, whose stages then handle parents,
 * referenced classes, the body, member references and bytecode. All stages share the index maps,
 * through which the document's numbers lead to descriptors. The body stage only collects the
 * elements that hold code, and the last stage reads them. A failure is reported at several levels,
 * the innermost message first.
 */
#include "classdoc/VXMLParser.h"

#include "classdoc/AttributeElements.h"
#include "classdoc/Elements.h"
#include "model/VClassRegistry.h"

namespace velt {
namespace {

template <class Document>
std::unique_ptr<Document> fromDocument(XMLDocument&& parsed)
{
    // The document's constructor throws when the class name is missing. The factories expect null
    // in that case, so the exception must not get past this call.
    return reportingExceptions([&] { return std::make_unique<Document>(std::move(parsed)); });
}

/// The class of a document belongs to the program and lives in no namespace, whatever the document says.
template <class Descriptor>
Descriptor* createDescriptor(Descriptor& create(VNamespace*, std::u16string_view, bool), std::u16string_view name)
{
    // The name is checked first, so that one which isn't an identifier never reaches the registry.
    return checkClassName(name) ? reportingExceptions([&] { return &create(nullptr, name, false); }) : nullptr;
}

template <class... Messages>
Progress fail(Messages... messages)
{
    runtimeErrors(messages...);
    return Progress::Failed;
}

} // namespace

bool checkClassName(std::u16string_view name)
{
    constexpr std::u16string_view digits = u"0123456789";
    constexpr std::u16string_view allowed = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    // The digit test compares with position 0: "a1" has its first digit at 1 and passes, while
    // "1a" has it at 0 and is refused. An empty name needs its own test, as both searches find
    // nothing in it.
    if (name.empty() || name.find_first_of(digits) == 0 || name.find_first_not_of(allowed) != name.npos)
        return runtimeError(u"CLASS NAME IS NOT AN IDENTIFIER");
    return true;
}

std::unique_ptr<VXMLParserInterface> VXMLParserInterface::createInterface(XMLDocument&& parsed, ClassRequest& request)
{
    auto document = fromDocument<VXMLDocInterface>(std::move(parsed));
    if (!document)
        return runtimeErrors(u"UNABLE TO CREATE VELT XML INTERFACE DOCUMENT",
                             u"ERROR ENCOUNTERED WHILE CREATING VELT XML INTERFACE DOCUMENT OBJECT");
    VInterface* descriptor = createDescriptor(VClassRegistry::createInterface, document->className());
    if (!descriptor)
        return runtimeError(u"ERROR ENCOUNTERED WHILE CREATING NEW INTERFACE OBJECT");
    return std::make_unique<VXMLParserInterface>(std::move(document), *descriptor, request);
}

// The walks are given indexes_ and sections of document_, so those two members must stay declared,
// and thus initialized, before them.
VXMLParserInterface::VXMLParserInterface(std::unique_ptr<VXMLDocInterface> document, VInterface& descriptor,
                                         ClassRequest& request)
    : document_(std::move(document)), parentsWalk_(document_->parents, indexes_, request),
      classesWalk_(document_->references, indexes_, request, ReferencesWalk::Pass::Classes)
{
    // Two indexes are taken before any reference is read: 0 for void, and ownClassIndex for the
    // document's own class. The stages get at their class through descriptor(), which asks these
    // maps.
    indexes_.classes.set(0, VClassRegistry::at(coreClasses::voidId));
    indexes_.classes.set(ownClassIndex, descriptor);
    VClassRegistry::loadedClasses().push_back({&descriptor, true});
}

Progress VXMLParserInterface::parseParents()
{
    const Progress progress = parentsWalk_.run();
    VClass* own = descriptor().asClass();
    // The document of a class says more about the failure than that of an interface.
    if (progress == Progress::Failed && own)
        runtimeErrors(u"ERROR ENCOUNTERED WHILE TRAVERSING PARENT CLASSES",
                      u"ERROR ENCOUNTERED WHILE PARSING THE DOCUMENT'S PARENT CLASSES");
    // A walk that is still waiting is neither Failed nor Done. It falls through to the end, and
    // the stage is run again later.
    if (progress == Progress::Failed)
        return fail(u"ERROR ENCOUNTERED WHILE PARSING PARENT CLASSES");
    // Documents are written without Object among the parents, so a class that has no parent class
    // once the walk is done gets it here. An interface has no own class and skips this.
    if (progress == Progress::Done && own && !own->parentClass() &&
        !own->setParentClass(VClassRegistry::classAt(coreClasses::Object)))
        return fail(u"ERROR ENCOUNTERED SETTING THE DEFAULT PARENT CLASS");
    return progress;
}

Progress VXMLParserInterface::parseReferences()
{
    // This walk takes only the classes from the references section. The members follow in
    // checkReferences(), when the bodies of all readers have been parsed.
    const Progress progress = classesWalk_.traverse();
    // Gaps are looked for only after the walk is done, since a waiting walk can still fill them.
    // Both kinds of failure leave the chain and share the last message.
    if (progress == Progress::Failed)
        runtimeError(u"ERROR ENCOUNTERED WHILE TRAVERSING CLASSES");
    else if (progress == Progress::Done && document_->references && indexes_.classes.hasGap())
        runtimeErrors(u"INVALID CLASS ID DETECTED FOR REFERENCED CLASSES", u"INVALID MAP OF INDEXED CLASSES DETECTED");
    else
        return progress;
    return fail(u"UNABLE TO PARSE THE DOCUMENT'S REFERENCED CLASSES");
}

bool VXMLParserInterface::parseMethods(BytecodeElements* bytecodeElements)
{
    constexpr std::u16string_view failure = u"ERROR ENCOUNTERED WHILE PARSING THE DOCUMENT'S METHODS";
    // The section and the body that holds it each report the failure, in the same words.
    for (const auto& child : childrenOf(document_->methods)) {
        // asElement() is null only for a comment, so a comment node that turns up here fails the
        // whole section.
        if (!child->asElement())
            return runtimeErrors(u"NULL METHOD ELEMENT ENCOUNTERED", failure, failure);
        // An interface passes null for bytecodeElements. For a class the collected elements belong
        // to document_, which therefore has to live until parseBytecode() has run.
        if (!readMethodElement(indexes_, bytecodeElements, *child->asElement()))
            return runtimeErrors(u"ERROR ENCOUNTERED WHILE DESERIALIZING METHOD ELEMENT", failure, failure);
    }
    return true;
}

std::unique_ptr<VXMLParserInterface> VXMLParserClass::createClass(XMLDocument&& parsed, ClassRequest& request)
{
    auto document = fromDocument<VXMLDocClass>(std::move(parsed));
    if (!document)
        return runtimeErrors(u"UNABLE TO CREATE VELT XML CLASS DOCUMENT",
                             u"ERROR ENCOUNTERED WHILE CREATING VELT XML CLASS DOCUMENT OBJECT");
    VClass* descriptor = createDescriptor(VClassRegistry::createClass, document->className());
    if (!descriptor)
        return runtimeError(u"ERROR ENCOUNTERED WHILE CREATING NEW CLASS OBJECT");
    return std::make_unique<VXMLParserClass>(std::move(document), *descriptor, request);
}

// The parameter has already been moved into the base when membersWalk_ is initialized, so the
// section must come from document_. It is the section that the base walks for classes.
VXMLParserClass::VXMLParserClass(std::unique_ptr<VXMLDocClass> document, VClass& descriptor, ClassRequest& request)
    : VXMLParserInterface(std::move(document), descriptor, request),
      membersWalk_(document_->references, indexes_, request, ReferencesWalk::Pass::Members)
{
}

bool VXMLParserClass::parseBody()
{
    if (!parseStringPool())
        return runtimeErrors(u"UNABLE TO PARSE THE DOCUMENT'S STRING POOL",
                             u"ERROR ENCOUNTERED WHILE PARSING THE DOCUMENT'S STRING POOL");
    if (!parseAttributes())
        return runtimeErrors(u"UNABLE TO PARSE THE DOCUMENT'S ATTRIBUTES",
                             u"ERROR ENCOUNTERED WHILE PARSING THE DOCUMENT'S ATTRIBUTES");
    return parseMethods(&bytecodeElements_);
}

/// A pool that is full says so itself, and code that names a string beyond it is refused by the verifier.
bool VXMLParserClass::parseStringPool()
{
    for (const auto& child : childrenOf(document().stringPool)) {
        // An empty string is written as an empty-element tag and reads back as an XMLElementEmpty.
        // It still has to take its place in the pool: of "a", "" and "b", the last would otherwise
        // move up by one.
        if (!child->asData() && !child->asEmpty())
            return runtimeError(u"INVALID STRING POOL CONSTANT DETECTED");
        descriptor().asClass()->addPoolString(child->asData() ? child->asData()->text() : u"");
    }
    return true;
}

bool VXMLParserClass::parseAttributes()
{
    for (const auto& child : childrenOf(document().attributes)) {
        if (!child->asElement())
            return runtimeError(u"INVALID ATTRIBUTE ELEMENT DETECTED");
        if (!reportingExceptions([&] { return deserializeAttribute(indexes_, *child->asElement()); }))
            return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING ATTRIBUTE");
    }
    return true;
}

bool VXMLParserClass::checkReferences()
{
    // Nothing is run again at this stage, so a walk that is still waiting counts as a failure,
    // just like one that has failed.
    return membersWalk_.traverse() == Progress::Done ||
           runtimeErrors(u"ERROR ENCOUNTERED WHILE CHECKING ALL REFERENCES", u"UNRESOLVED REFERENCES ENCOUNTERED");
}

bool VXMLParserClass::parseBytecode()
{
    // Comes after checkReferences(), so that the walk over the members has finished before any
    // code is read against the index maps.
    for (const auto& [methodIndex, element] : bytecodeElements_)
        if (!readMethodCode(indexes_, methodIndex, *element))
            return runtimeError(u"ERROR ENCOUNTERED WHILE PARSING THE DOCUMENT'S BYTECODE");
    return true;
}

} // namespace velt
