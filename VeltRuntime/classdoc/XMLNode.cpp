/*
 * Implements the node tree of a document: telling kinds apart, searching, replacing children and
 * writing text. The casts rely on getKind(), and the searches combine such a cast with a name and
 * take the first child that fits. A complex element owns its children, so an element that has to
 * change its kind asks its parent to put a new node in its place. Writing goes down the tree
 * recursively, and each node indents itself by the depth it got when it was constructed.
 */
#include "classdoc/XMLNode.h"

#include "classdoc/XMLText.h"
#include "velt/Text.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace velt {
namespace {

// The predicate is what makes the cast valid: it must accept only nodes that really are a Node. A
// member such as asComplex() serves, as its non-null result counts as true.
template <class Node, class Predicate>
Node* findNode(const XMLNodes& nodes, std::u16string_view name, Predicate fits)
{
    for (const auto& node : nodes)
        if (node->getName() == name && fits(*node))
            return static_cast<Node*>(node.get());
    return nullptr;
}

} // namespace

// A top-level node has depth 0 and its children have 1. The depth is never updated, so a node
// can't be moved to another level and still be indented correctly.
XMLNode::XMLNode(XMLElementComplex* parent) : parent_(parent), depth_(parent ? parent->getDepth() + 1 : 0) {}

const XMLElementBase* XMLNode::asElement() const
{
    // Every kind except the comment derives from XMLElementBase. A new kind that doesn't must be
    // excluded here too.
    return getKind() == XMLNodeKind::Comment ? nullptr : static_cast<const XMLElementBase*>(this);
}

const XMLElementComplex* XMLNode::asComplex() const
{
    const bool isComplex = getKind() == XMLNodeKind::Complex || getKind() == XMLNodeKind::Root;
    return isComplex ? static_cast<const XMLElementComplex*>(this) : nullptr;
}

const XMLElementData* XMLNode::asData() const
{
    return getKind() == XMLNodeKind::Data ? static_cast<const XMLElementData*>(this) : nullptr;
}

const XMLElementEmpty* XMLNode::asEmpty() const
{
    return getKind() == XMLNodeKind::Empty ? static_cast<const XMLElementEmpty*>(this) : nullptr;
}

void XMLComment::serialize(std::u16string& out) const
{
    out.append(getDepth(), u'\t') += concatStrings(u"<!--", text_, u"-->\n");
}

XMLElementComplex* XMLElementBase::toComplex()
{
    // On success this element has been deleted by the time the call returns, so nothing here may
    // touch a member afterwards, and callers must go on with the result.
    return parent() && isReplaceable() ? &parent()->replaceChildWithComplex(*this) : nullptr;
}

XMLElementData* XMLElementBase::toData()
{
    return parent() && isReplaceable() ? &parent()->replaceChildWithData(*this) : nullptr;
}

const XMLElementBase* XMLElementBase::findByPath(XMLPath path) const
{
    // The path starts with this element itself: on an element "a", the path a, b, c looks for b
    // among its children and then for c in that b.
    if (path.empty() || path.front() != name_)
        return nullptr;
    const XMLElementBase* element = this;
    // Once a level isn't found or can't hold children, the result stays null for the rest of the
    // path.
    for (const std::u16string_view name : path.subspan(1))
        element = element && element->asComplex() ? element->asComplex()->findChild(name) : nullptr;
    return element;
}

void XMLElementBase::setAttribute(std::u16string_view name, std::u16string_view value)
{
    const auto attribute = std::ranges::find(attributes_, name, &XMLAttribute::name);
    if (attribute == attributes_.end())
        attributes_.push_back({std::u16string(name), std::u16string(value)});
    else
        attribute->value = value;
}

void XMLElementBase::addAttributes(std::vector<XMLAttribute> attributes)
{
    attributes_.insert(attributes_.end(), std::move_iterator(attributes.begin()), std::move_iterator(attributes.end()));
}

const std::u16string* XMLElementBase::getAttribute(std::u16string_view name) const
{
    const auto attribute = std::ranges::find(attributes_, name, &XMLAttribute::name);
    return attribute == attributes_.end() ? nullptr : &attribute->value;
}

void XMLElementBase::writeTag(std::u16string& out, std::u16string_view opening, std::u16string_view closing) const
{
    // At depth 2, an element "a" with the punctuators of an empty-element tag gives two tabs, the
    // opening, the name, its attributes and the closing with its line break.
    out.append(getDepth(), u'\t').append(opening).append(name_);
    writeAttributes(out);
    out += closing;
}

void XMLElementBase::writeAttributes(std::u16string& out) const
{
    for (const XMLAttribute& attribute : attributes_)
        out += concatStrings(u' ', attribute.name, u"=\"", escapeText(attribute.value), u'"');
}

void XMLElementData::serialize(std::u16string& out) const
{
    if (text_.empty())
        return writeTag(out, u"<", u"/>\n");
    // The text stands directly between the tags, because indentation or a line break there would
    // be read back as part of it.
    writeTag(out, u"<", u">");
    out += concatStrings(escapeText(text_), u"</", getName(), u">\n");
}

bool XMLElementData::isReplaceable() const
{
    // Text of nothing but whitespace, such as a line break between two tags, doesn't count as
    // content.
    return isXmlWhitespace(text_);
}

/// Takes over the children of each descendant before deleting it, so that no depth makes destructors nest.
XMLElementComplex::~XMLElementComplex()
{
    // With a child a that holds b and c, a is taken out, b and c join this list, and a is deleted
    // childless. The exchange empties the child's list, so its own destructor finds nothing to do.
    while (!children_.empty()) {
        const std::unique_ptr<XMLNode> child = std::move(children_.back());
        children_.pop_back();
        if (child->asComplex())
            for (auto& grandchild : std::exchange(static_cast<XMLElementComplex&>(*child).children_, {}))
                children_.push_back(std::move(grandchild));
    }
}

void XMLElementComplex::serialize(std::u16string& out) const
{
    if (children_.empty())
        writeTag(out, u"<", u"/>\n");
    else
        writeWithEndTag(out);
}

// The root calls this directly, and so keeps its separate end tag even without children.
void XMLElementComplex::writeWithEndTag(std::u16string& out) const
{
    writeTag(out, u"<", u">\n");
    for (const auto& child : children_)
        child->serialize(out);
    out.append(getDepth(), u'\t').append(u"</").append(getName()).append(u">\n");
}

XMLElementData& XMLElementComplex::addDataChild(std::u16string_view name, std::u16string text)
{
    return append<XMLElementData>(name, std::move(text));
}

// Compares addresses, since siblings can share a name. A node that isn't a child gives end(),
// which the callers would use as a real position.
XMLNodes::iterator XMLElementComplex::positionOf(const XMLNode& child)
{
    return std::ranges::find_if(children_, [&](const auto& node) { return node.get() == &child; });
}

XMLElementComplex& XMLElementComplex::insertComplexChildAfter(const XMLNode& sibling, std::u16string_view name)
{
    XMLElementComplex& child = addComplexChild(name);
    // The new child is last after the append, and the rotation brings it forward: name,
    // references, methods, stringPool becomes name, references, stringPool, methods. The positions
    // are taken after the append, which can invalidate iterators.
    std::rotate(positionOf(sibling) + 1, children_.end() - 1, children_.end());
    return child;
}

template <class Node>
Node& XMLElementComplex::replace(const XMLNode& child)
{
    std::unique_ptr<XMLNode>& place = *positionOf(child);
    // The new node is complete, with its own copy of the name, before the assignment deletes the
    // old node that the name is read from.
    place = std::make_unique<Node>(this, child.getName());
    return static_cast<Node&>(*place);
}

XMLElementComplex& XMLElementComplex::replaceChildWithComplex(const XMLNode& child)
{
    return replace<XMLElementComplex>(child);
}

XMLElementData& XMLElementComplex::replaceChildWithData(const XMLNode& child)
{
    return replace<XMLElementData>(child);
}

const XMLElementBase* XMLElementComplex::findChild(std::u16string_view name) const
{
    return findNode<XMLElementBase>(children_, name, std::mem_fn(&XMLNode::asElement));
}

XMLElementComplex* XMLElementComplex::findComplexChild(std::u16string_view name) const
{
    return findNode<XMLElementComplex>(children_, name, std::mem_fn(&XMLNode::asComplex));
}

XMLElementComplex* XMLElementComplex::findNamedChild(std::u16string_view name, std::u16string_view value) const
{
    return findNode<XMLElementComplex>(children_, name, [&](const XMLNode& child) {
        // Two names are involved: the element's own, which findNode() compares, and the attribute
        // called "name", which is compared with the value here.
        const std::u16string* found = child.asComplex() ? child.asComplex()->getAttribute(u"name") : nullptr;
        return found && *found == value;
    });
}

const XMLElementData* XMLElementComplex::findNameData() const
{
    // Only a data element fits. A name with empty text is written as an empty-element tag, reads
    // back as another kind and isn't found.
    return findNode<XMLElementData>(children_, u"name", std::mem_fn(&XMLNode::asData));
}

} // namespace velt
