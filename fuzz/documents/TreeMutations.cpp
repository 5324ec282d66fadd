/*
 * Edits a parsed class document in place, one random step for each call: either one attribute gets
 * another value, or one element is removed, rotated, grafted or turned into an array type. New
 * material comes largely from the bundle itself, so a reference often names something that exists,
 * though nothing here checks that the result is consistent. A document without attributes is left
 * as it is by the attribute change, while one without child elements gets a parent class from the
 * structural change.
 */
#include "documents/Mutations.h"

namespace velt::fuzz {
namespace {

constexpr const char* coreClassNames[] = {"Object", "String", "Array",   "Exception",    "Thread", "Integer",
                                          "Method", "Stream", "UserPtr", "OutputStream", "Double", "void"};

/// The value that the same attribute has in some element of the same name.
std::string borrowedValue(const Element& element, const std::string& name, Element& bundle, Choices& choices)
{
    // The element lies in the bundle and has the attribute itself, so at least one peer is left to
    // choose from. It may be the element itself, and then the value stays the same.
    std::vector<Element*> peers = bundle.all(element.name);
    std::erase_if(peers, [&](const Element* peer) { return !peer->attributes.contains(name); });
    return choices.among(peers)->attributes[name];
}

std::string newValue(const Element& element, const std::string& name, Choices& choices)
{
    if (name == "access")
        return choices.oneOf({"public", "private", "protected"});
    if (name == "usage")
        return choices.oneOf({"abstract", "virtual", "constructor", "instance", "static"});
    if (name == "attrType")
        return choices.oneOf({"instance", "static", "parent", "child"});
    if (name == "name" && element.name == "primitive")
        return choices.oneOf({"bool", "byte", "char", "int", "long", "double", "method", "type"});
    if (name == "name")
        return element.name == "method" ? choices.oneOf({"toString", "run", "copy"}) : choices.among(coreClassNames);
    // What no test above has taken counts as a hexadecimal number. The sum is unsigned and wraps:
    // 16 plus -5ull gives 11, while 0 plus -1ull gives the greatest u64.
    const u64 old = fromHex(element.attributes.at(name));
    return toHex(choices.oneIn(2) ? choices.number() : old + choices.oneOf<u64>({1, 4, 5, 8, -1ull, -5ull, -8ull}));
}

Element wrapped(std::string name, std::map<std::string, std::string> attributes, Element child)
{
    return {std::move(name), std::move(attributes), {}, {std::move(child)}};
}

// Builds a reference to a class, either a core one nested in its two namespaces or the root of a
// document of the bundle, which may be the very document that gets the reference.
Element somePath(Element& bundle, Choices& choices)
{
    if (choices.oneIn(2)) {
        Element core{"class", {{"name", choices.among(coreClassNames)}}, {}, {}};
        if (choices.oneIn(4))
            core = {"interface", {{"name", "IRun"}}, {}, {}};
        return wrapped("namespace", {{"name", "Velt"}}, wrapped("namespace", {{"name", "Lang"}}, core));
    }
    Element& root = choices.among(bundle.children);
    const std::vector<Element*> names = root.all("name");
    return {root.name == "veltClass" ? "class" : "interface", {{"name", names.empty() ? "" : names[0]->text}}, {}, {}};
}

void insertChild(Element& parent, Element child, Choices& choices)
{
    // One more than the number of children, so the new one can also go last, and an empty parent
    // gets it at position 0.
    const auto position = static_cast<std::ptrdiff_t>(choices.below(parent.children.size() + 1));
    parent.children.insert(parent.children.begin() + position, std::move(child));
}

void addParent(Element& document, Element& bundle, Choices& choices)
{
    // Looked up again below, since the list of parents may only just have been added.
    if (document.all("parents").empty())
        document.children.push_back({"parents", {}, {}, {}});
    insertChild(*document.all("parents")[0], somePath(bundle, choices), choices);
}

/// Gives an element a copy of a child of another of its name.
void graft(Element& parent, Element& bundle, Choices& choices)
{
    const std::vector<Element*> peers = bundle.all(parent.name);
    const Element& donor = *choices.among(peers);
    if (donor.children.empty())
        return;
    // Copied before the insertion, as the donor may be the parent itself, whose children move when
    // one is added.
    Element copy = choices.among(donor.children);
    // A member gets a new index below 64, which may still be one that another member has.
    for (const char* index : {"methodId", "attrId"}) {
        if (copy.attributes.contains(index))
            copy.attributes[index] = toHex(choices.below(0x40));
    }
    insertChild(parent, std::move(copy), choices);
}

/// Makes an array type of a plain one, in both of the forms that a plain type has.
void makeArray(Element& typed)
{
    // Taking the attribute out ends the plain form, so that the id stands only in the array's
    // inner type. An element without one is left alone.
    const auto classId = typed.attributes.extract("classId");
    if (!classId)
        return;
    Element array = wrapped("array", {}, {"type", {{"classId", classId.mapped()}}, {}, {}});
    // A type element is itself the type and is replaced whole. Others keep their remaining
    // attributes and get the array as a child, which a method holds inside a return type.
    if (typed.name == "type")
        typed = array;
    else
        typed.children.push_back(typed.name == "method" ? wrapped("returnType", {}, array) : array);
}

} // namespace

void mutateAttribute(Element& document, Element& bundle, Choices& choices)
{
    // One entry for each attribute, so an element with many is chosen more often than one with
    // few.
    std::vector<std::pair<Element*, std::string>> attributes;
    for (Element* element : document.all()) {
        for (const auto& [name, value] : element->attributes)
            attributes.emplace_back(element, name);
    }
    if (attributes.empty())
        return;
    const auto& [element, name] = choices.among(attributes);
    element->attributes[name] =
        choices.oneIn(2) ? borrowedValue(*element, name, bundle, choices) : newValue(*element, name, choices);
}

void mutateStructure(Element& document, Element& bundle, Choices& choices)
{
    std::vector<Element*> parents = document.all();
    // Without the childless ones, there is at least one child to pick below.
    std::erase_if(parents, [](const Element* element) { return element->children.empty(); });
    if (parents.empty() || choices.oneIn(6))
        return addParent(document, bundle, choices);

    Element& parent = *choices.among(parents);
    std::vector<Element>& children = parent.children;
    const auto child = children.begin() + static_cast<std::ptrdiff_t>(choices.below(children.size()));
    switch (choices.below(4)) {
    case 0:
        children.erase(child);
        return;
    case 1:
        // The chosen child comes first and those before it go to the end: A B C D with C chosen
        // becomes C D A B. Choosing the first changes nothing.
        std::rotate(children.begin(), child, children.end());
        return;
    case 2:
        return graft(parent, bundle, choices);
    default:
        return makeArray(*child);
    }
}

} // namespace velt::fuzz
