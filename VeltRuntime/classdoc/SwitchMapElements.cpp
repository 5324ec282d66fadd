/*
 * Writes the switch maps of a method as elements and reads them back. The two kinds of key share
 * the templates, and Spelling supplies the element name and the text form for each. A map goes out
 * with its optional default jump, its end jump and one "case" for each key; reading picks the kind
 * by the element's name and fills the map from the same attributes and labels. Messages are
 * printed at each level on the way out, so one bad case gives several.
 */
#include "classdoc/SwitchMapElements.h"

#include "classdoc/DocumentIndexes.h"
#include "classdoc/Elements.h"
#include "model/NumberParsing.h"
#include "model/Utilities.h"
#include "velt/Text.h"

namespace velt {
namespace {

/// How each kind of map is spelled.
template <class Key>
struct Spelling;

// Both directions have to use base 16: the digits 10 stand for the key 16.
template <>
struct Spelling<u64> {
    static constexpr std::u16string_view element = u"switchMapIntegral";
    static std::u16string write(u64 key) { return hexText(key); }
    /// As the jumps beside it: as far as the text is a number, and the largest key for one beyond 64 bits.
    static u64 read(std::u16string_view text) { return parseInteger<u64>(text, 16).value; }
};

template <>
struct Spelling<std::u16string> {
    static constexpr std::u16string_view element = u"switchMapString";
    static std::u16string write(const std::u16string& key) { return key; }
    static std::u16string read(const std::u16string& text) { return text; }
};

/// The cases are sorted, so that the same program always gives the same document.
template <class Key>
void writeElement(const VSwitchMap<Key>& map, u16 switchId, XMLElementComplex& parent)
{
    XMLElementComplex& element = parent.addComplexChild(Spelling<Key>::element);
    setHexAttribute(element, u"switchId", switchId);
    if (map.defaultJump())
        setHexAttribute(element, u"default", *map.defaultJump());
    setHexAttribute(element, u"end", map.endJump);
    // The ordered copy sorts integral keys by value and not by their text: 9 comes before 16,
    // though the digits of 16 are 10 in base 16.
    for (const auto& [key, jump] : std::map<Key, u32>(map.cases.begin(), map.cases.end())) {
        XMLElementEmpty& label = element.addEmptyChild(u"case");
        label.setAttribute(u"key", Spelling<Key>::write(key));
        setHexAttribute(label, u"jmp", jump);
    }
}

bool readBaseAttributes(const XMLElementBase& element, VSwitchMapBase& map)
{
    // A missing default leaves the map without one, while a missing end jump fails.
    if (const std::optional<u32> jump = getOffsetAttribute(element, u"default"))
        map.setDefaultJump(*jump);
    const std::optional<u32> endJump = getOffsetAttribute(element, u"end");
    if (!endJump)
        return runtimeError(u"MISSING MANDATORY 'END JUMP' VALUE FOR SWITCH MAP");
    map.endJump = *endJump;
    return true;
}

template <class Key>
bool readCase(const XMLNode& node, VSwitchMap<Key>& map)
{
    const XMLElementEmpty* label = node.asEmpty();
    if (!label)
        return runtimeError(u"INVALID ELEMENT TYPE FOR 'CASE' ELEMENT");
    if (label->getName() != u"case")
        return runtimeError(u"INVALID ELEMENT NAME FOR EXPECTED 'CASE' ELEMENT");
    const std::u16string* key = label->getAttribute(u"key");
    if (!key)
        return runtimeError(u"MISSING 'KEY' ATTRIBUTE FOR 'CASE' ELEMENT");
    const std::optional<u32> jump = getOffsetAttribute(*label, u"jmp");
    if (!jump)
        return runtimeError(u"MISSING 'JMP' ATTRIBUTE FOR 'CASE' ELEMENT");
    // A key that appears twice keeps the jump of its last label, and so does one spelled in two
    // ways that read as the same number.
    map.cases[Spelling<Key>::read(*key)] = *jump;
    return true;
}

// Takes the common base of both element types, since a map without cases is an empty element that
// has just the attributes.
template <class Key>
std::unique_ptr<VSwitchMapBase> readMapOf(const XMLElementBase& element)
{
    auto map = std::make_unique<VSwitchMap<Key>>();
    if (!readBaseAttributes(element, *map))
        return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING SWITCH MAP'S BASE CLASS ATTRIBUTES");
    for (const auto& child : childrenOf(&element))
        if (!readCase(*child, *map))
            return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING SWITCH MAP'S CASE ELEMENTS");
    return map;
}

std::unique_ptr<VSwitchMapBase> readMap(const XMLElementBase& element)
{
    if (element.getName() == Spelling<u64>::element)
        return readMapOf<u64>(element);
    if (element.getName() == Spelling<std::u16string>::element)
        return readMapOf<std::u16string>(element);
    return runtimeError(u"UNIDENTIFIED SWITCH MAP ELEMENT TYPE");
}

/// The map of a switch without case labels is written as an empty element.
bool isMapWithoutCases(const XMLNode& node)
{
    return node.asEmpty() &&
           (node.getName() == Spelling<u64>::element || node.getName() == Spelling<std::u16string>::element);
}

} // namespace

void writeSwitchMaps(const VSwitchMaps& maps, XMLElementComplex& methodElement)
{
    if (maps.empty())
        return;
    XMLElementComplex& element = methodElement.addComplexChild(u"switchMaps");
    for (std::size_t position = 0; position < maps.size(); ++position) {
        // Two kinds of map are expected. The static cast below isn't checked, so a third kind
        // would need a branch of its own before it.
        if (const auto* integral = dynamic_cast<const VSwitchMapIntegral*>(maps[position].get()))
            writeElement(*integral, toDocumentIndex(position), element);
        else
            writeElement(static_cast<const VSwitchMapString&>(*maps[position]), toDocumentIndex(position), element);
    }
}

// Maps are appended in document order and "switchId" is not read: if the list came in empty, the
// third child becomes map 2. After a failure the list still holds the maps read before it and may
// end in a null, so the caller has to discard it.
bool readSwitchMaps(const XMLElementComplex& methodElement, VSwitchMaps& maps)
{
    const XMLElementBase* element = methodElement.findChild(u"switchMaps");
    if (!element)
        return true;
    if (!element->asComplex())
        return runtimeError(u"INVALID 'SWITCH MAPS' ELEMENT TYPE");
    for (const auto& child : childrenOf(element)) {
        if (!child->asComplex() && !isMapWithoutCases(*child))
            return runtimeError(u"INVALID SWITCH MAP ELEMENT TYPE");
        if (!maps.emplace_back(readMap(*child->asElement())))
            return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING SWITCH MAP");
    }
    return true;
}

} // namespace velt
