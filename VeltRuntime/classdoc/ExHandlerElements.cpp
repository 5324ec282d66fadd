/*
 * Converts a method's exception handler maps to a tree of elements and back. Both directions
 * recurse, because the blocks of a map can hold further maps. Caught classes leave through the
 * document's numbering and return through the class index map, which must therefore be filled
 * before handlers are read. A failed read unwinds through the levels, which add messages of their
 * own, and it leaves partly filled maps with the caller.
 */
#include "classdoc/ExHandlerElements.h"

#include "classdoc/Elements.h"
#include "classdoc/TypeElements.h"

namespace velt {
namespace {

// Declared ahead because writeMaps and writeElement call each other.
void writeElement(const VExHandlerMap& map, DocumentNumbering& numbering, XMLElementComplex& parent);

// The returned element is the parent for the block's nested maps, which the callers write into it
// after the range is set.
XMLElementComplex& addBlock(XMLElementComplex& handler, std::u16string_view name, const VExHandlerMapBlockBase& block)
{
    XMLElementComplex& element = handler.addComplexChild(name);
    setHexAttribute(element, u"startIndex", block.startIndex);
    setHexAttribute(element, u"endIndex", block.endIndex);
    return element;
}

void writeMaps(const VExHandlerMaps& maps, DocumentNumbering& numbering, XMLElementComplex& parent)
{
    for (const auto& map : maps)
        writeElement(*map, numbering, parent);
}

void writeElement(const VExHandlerMap& map, DocumentNumbering& numbering, XMLElementComplex& parent)
{
    XMLElementComplex& handler = parent.addComplexChild(u"exHandler");
    // Tested before the blocks are written, so that the recursion ends here. The writers of maps
    // return nothing, so the failure leaves as an exception through all the levels above, and the
    // elements added so far stay in the tree.
    if (isNestedTooDeeply(handler))
        throw VRuntimeException(nestedTooDeeply);
    writeMaps(map.tryBlock.nested, numbering, addBlock(handler, u"tryBlock", map.tryBlock));
    for (const VExHandlerMapBlockCatch& block : map.catchBlocks) {
        XMLElementComplex& element = addBlock(handler, u"catchBlock", block);
        setHexAttribute(element, u"argFrameIndex", block.argFrameIndex);
        // The document gets the class's index instead of its id. A class that has no index yet
        // receives the next one here.
        setHexAttribute(element, u"argClassId", numbering.getClassRefIndex(block.argClassId));
        writeMaps(block.nested, numbering, element);
    }
    if (map.finallyBlock)
        writeMaps(map.finallyBlock->nested, numbering, addBlock(handler, u"finallyBlock", *map.finallyBlock));
}

// Declared ahead because readNestedMaps calls it, and it leads back there through readBlocks.
std::unique_ptr<VExHandlerMap> readMap(const XMLElementComplex& element, const ClassIndexMap& classes);

bool readIndexes(const XMLElementBase& element, VExHandlerMapBlockBase& block)
{
    const std::optional<u32> start = getOffsetAttribute(element, u"startIndex");
    const std::optional<u32> end = getOffsetAttribute(element, u"endIndex");
    if (!start || !end)
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING THE START AND END INDEXES");
    block.startIndex = *start;
    block.endIndex = *end;
    return true;
}

bool readNestedMaps(const XMLElementBase& element, const ClassIndexMap& classes, VExHandlerMapBlockBase& block)
{
    // A block without children has no nested maps, and the loop then succeeds without a step.
    for (const auto& child : childrenOf(&element)) {
        if (!child->asComplex())
            return runtimeError(u"INVALID EXCEPTION HANDLER MAP ELEMENT TYPE");
        // The result is stored before it is tested, so a failure leaves a null at the end of the
        // list. The list must not be used once false has been returned.
        if (!block.nested.emplace_back(readMap(*child->asComplex(), classes)))
            return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING EXCEPTION HANDLER MAP");
    }
    return true;
}

/// A try block and a finally block differ only in their words.
struct PlainBlockWords {
    std::u16string_view name;
    std::u16string_view ifNoElement;
    std::u16string_view ifOtherName;
    std::u16string_view ifNestedMapFails;
};

constexpr PlainBlockWords tryWords{u"tryBlock", u"INVALID TRY BLOCK ELEMENT",
                                   u"INVALID TRY BLOCK ELEMENT, NAME MISMATCH",
                                   u"ERROR ENCOUNTERED WHILE DESERIALIZING THE CHILD EXCEPTION HANDLERS"};
constexpr PlainBlockWords finallyWords{u"finallyBlock", u"INVALID FINALLY BLOCK ELEMENT",
                                       u"ERROR ENCOUNTERED - FINALLY BLOCK EXPECTED",
                                       u"ERROR ENCOUNTERED WHILE DESERIALIZING THE CHILD EXCEPTION HANDLER"};

bool readPlainBlock(const XMLNode& node, const PlainBlockWords& words, const ClassIndexMap& classes,
                    VExHandlerMapBlockBase& block)
{
    const XMLElementBase* element = node.asElement();
    if (!element)
        return runtimeError(words.ifNoElement);
    if (element->getName() != words.name)
        return runtimeError(words.ifOtherName);
    // readIndexes has already printed the reason, so no message is added.
    if (!readIndexes(*element, block))
        return false;
    // The right side runs only when a nested map has failed. It prints the block's own message
    // after the inner ones and makes the result false.
    return readNestedMaps(*element, classes, block) || runtimeError(words.ifNestedMapFails);
}

bool readCatchBlock(const XMLNode& node, const ClassIndexMap& classes, VExHandlerMapBlockCatch& block)
{
    const XMLElementBase* element = node.asElement();
    if (!element)
        return runtimeError(u"INVALID BLOCK MAP ELEMENT");
    if (!readIndexes(*element, block))
        return false;
    const std::optional<u32> frameIndex = getOffsetAttribute(*element, u"argFrameIndex");
    const std::optional<u32> classIndex = getOffsetAttribute(*element, u"argClassId");
    // Null stands for three failures at once: no frame index, no class index, or an index that
    // leads to no class.
    const VBaseClass* caught = frameIndex && classIndex ? findIndexedClass(classes, *classIndex) : nullptr;
    if (!caught)
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING THE CATCH BLOCK ARGUMENT FRAME INDEX AND CLASS ID");
    block.argFrameIndex = *frameIndex;
    // From here on the map holds the class's present id. If the document says 3, and its class 3
    // now has the id 0x52, the map gets 0x52.
    block.argClassId = caught->classId();
    return readNestedMaps(*element, classes, block) ||
           runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING THE CHILD EXCEPTION HANDLER MAPS");
}

// Takes the children in a fixed order: one try block, then the catch blocks, then at most one
// finally block. The list must not be empty, because the first node is dereferenced without a
// test.
bool readBlocks(const XMLNodes& blocks, const ClassIndexMap& classes, VExHandlerMap& map)
{
    auto block = blocks.begin();
    if (!readPlainBlock(**block, tryWords, classes, map.tryBlock))
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING MANDATORY TRY BLOCK MAP");
    // A node that isn't an element enters the loop too, so that readCatchBlock refuses it. The
    // first element with another name ends the loop. With try, catch, catch, finally the body runs
    // twice and the loop stops at the fourth node.
    while (++block != blocks.end() && (!(*block)->asElement() || (*block)->getName() == u"catchBlock"))
        if (!readCatchBlock(**block, classes, map.catchBlocks.emplace_back()))
            return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING OPTIONAL CATCH BLOCK MAP");
    if (block == blocks.end())
        return true;
    // Whatever ended the loop has to be the finally block. An element with an unknown name is
    // refused by the name test in readPlainBlock.
    map.finallyBlock = std::make_unique<VExHandlerMapBlockFinally>();
    if (!readPlainBlock(**block, finallyWords, classes, *map.finallyBlock))
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING OPTIONAL FINALLY BLOCK MAP");
    // Steps past the finally block. Any node after it is an error, even a comment.
    return ++block == blocks.end() || runtimeError(u"INVALID EXTRA CHILD NODES DETECTED WITHIN EXCEPTION HANDLER MAP");
}

std::unique_ptr<VExHandlerMap> readMap(const XMLElementComplex& element, const ClassIndexMap& classes)
{
    // Nested maps come through here again at each level, so the test stands before anything that
    // could go deeper.
    if (isNestedTooDeeply(element))
        return runtimeError(nestedTooDeeply);
    if (element.getName() != u"exHandler")
        return runtimeError(u"INCORRECT NAME ENCOUNTERED FOR EXCEPTION HANDLER ELEMENT");
    // A try block alone handles nothing, so at least one more block has to follow it. The test
    // also guarantees the first child that readBlocks relies on.
    if (element.children().size() < 2)
        return runtimeError(u"LESS THAN TWO CHILD NODES DETECTED WITHIN EXCEPTION HANDLER");
    auto map = std::make_unique<VExHandlerMap>();
    // A map that failed halfway is destroyed here, and the caller sees only null.
    return readBlocks(element.children(), classes, *map) ? std::move(map) : nullptr;
}

} // namespace

void writeExHandlers(const VExHandlerMaps& maps, DocumentNumbering& numbering, XMLElementComplex& methodElement)
{
    if (!maps.empty())
        writeMaps(maps, numbering, methodElement.addComplexChild(u"exHandlers"));
}

bool readExHandlers(const XMLElementComplex& methodElement, const ClassIndexMap& classes, VExHandlerMaps& maps)
{
    const XMLElementBase* element = methodElement.findChild(u"exHandlers");
    // Has to come before the loop, because childrenOf treats an element that can't hold children
    // like an empty one and would hide the error.
    if (element && !element->asComplex())
        return runtimeError(u"INVALID 'EXCEPTION HANDLERS' ELEMENT TYPE");
    // When the method has no such element, the pointer is null, childrenOf gives nothing and the
    // list stays empty.
    for (const auto& child : childrenOf(element)) {
        if (!child->asComplex())
            return runtimeError(u"INVALID EXCEPTION HANDLER ELEMENT TYPE");
        if (!maps.emplace_back(readMap(*child->asComplex(), classes)))
            return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING EXCEPTION HANDLER");
    }
    return true;
}

} // namespace velt
