// The nodes of an XML document. An element owns its children, and every node writes its own text.
#pragma once

#include "velt/Basics.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velt {

class XMLElementBase;
class XMLElementComplex;
class XMLElementData;
class XMLElementEmpty;

enum class XMLNodeKind : u32 { Comment, Complex, Data, Declaration, Empty, ElementBase, Root };

class XMLNode {
public:
    /// The parent is null at the top level of a document.
    explicit XMLNode(XMLElementComplex* parent);
    XMLNode(const XMLNode&) = delete;
    virtual ~XMLNode() = default;

    /// Empty for a comment.
    virtual std::u16string_view getName() const { return {}; }
    virtual XMLNodeKind getKind() const = 0;
    /// Appends whole lines, indented by one tab for each ancestor.
    virtual void serialize(std::u16string& out) const = 0;

    XMLElementComplex* parent() const { return parent_; }
    /// The number of ancestors.
    u32 getDepth() const { return depth_; }

    // This node as one of that kind, or null.
    const XMLElementBase* asElement() const;
    const XMLElementComplex* asComplex() const;
    const XMLElementData* asData() const;
    const XMLElementEmpty* asEmpty() const;

private:
    XMLElementComplex* parent_;
    u32 depth_;
};

using XMLNodes = std::vector<std::unique_ptr<XMLNode>>;

class XMLComment final : public XMLNode {
public:
    XMLComment(XMLElementComplex* parent, std::u16string_view text) : XMLNode(parent), text_(text) {}

    XMLNodeKind getKind() const override { return XMLNodeKind::Comment; }
    void serialize(std::u16string& out) const override;

private:
    std::u16string text_;
};

struct XMLAttribute {
    std::u16string name;
    std::u16string value;
};

/// The names of an element and of its descendants, from the outermost down.
using XMLPath = std::span<const std::u16string_view>;

class XMLElementBase : public XMLNode {
public:
    XMLElementBase(XMLElementComplex* parent, std::u16string_view name) : XMLNode(parent), name_(name) {}

    std::u16string_view getName() const override { return name_; }
    XMLNodeKind getKind() const override { return XMLNodeKind::ElementBase; }

    // This element as one of that kind, or null when it has content that the kind can't hold. An element of another
    // kind is deleted, and a new one without attributes takes its place in the parent.
    virtual XMLElementComplex* toComplex();
    virtual XMLElementData* toData();

    /// At each level the first element of the name is taken.
    const XMLElementBase* findByPath(XMLPath path) const;

    /// Replaces the value of an attribute that has been set before, which keeps its position.
    void setAttribute(std::u16string_view name, std::u16string_view value);
    /// Keeps repeated names.
    void addAttributes(std::vector<XMLAttribute> attributes);
    /// The value of the first attribute of that name, or null.
    const std::u16string* getAttribute(std::u16string_view name) const;

protected:
    /// The indentation, then the name and the attributes between the two punctuators.
    void writeTag(std::u16string& out, std::u16string_view opening, std::u16string_view closing) const;

private:
    virtual bool isReplaceable() const = 0;
    void writeAttributes(std::u16string& out) const;

    std::u16string name_;
    std::vector<XMLAttribute> attributes_;
};

class XMLDeclaration final : public XMLElementBase {
public:
    XMLDeclaration() : XMLElementBase(nullptr, u"xml") {}

    XMLNodeKind getKind() const override { return XMLNodeKind::Declaration; }
    void serialize(std::u16string& out) const override { writeTag(out, u"<?", u"?>\n"); }

private:
    bool isReplaceable() const override { return false; }
};

/// An element that was read from an empty-element tag.
class XMLElementEmpty final : public XMLElementBase {
public:
    using XMLElementBase::XMLElementBase;

    XMLNodeKind getKind() const override { return XMLNodeKind::Empty; }
    void serialize(std::u16string& out) const override { writeTag(out, u"<", u"/>\n"); }

private:
    bool isReplaceable() const override { return true; }
};

/// An element that holds one text and nothing else.
class XMLElementData final : public XMLElementBase {
public:
    XMLElementData(XMLElementComplex* parent, std::u16string_view name, std::u16string text = {})
        : XMLElementBase(parent, name), text_(std::move(text))
    {
    }

    XMLNodeKind getKind() const override { return XMLNodeKind::Data; }
    void serialize(std::u16string& out) const override;
    XMLElementData* toData() override { return this; }

    const std::u16string& text() const { return text_; }

private:
    bool isReplaceable() const override;

    std::u16string text_;
};

/// An element that can hold children. Without any it is written as an empty-element tag, and so reads back as an
/// XMLElementEmpty.
class XMLElementComplex : public XMLElementBase {
public:
    using XMLElementBase::XMLElementBase;
    ~XMLElementComplex() override;

    XMLNodeKind getKind() const override { return XMLNodeKind::Complex; }
    void serialize(std::u16string& out) const override;
    XMLElementComplex* toComplex() override { return this; }

    const XMLNodes& children() const { return children_; }

    XMLElementComplex& addComplexChild(std::u16string_view name) { return append<XMLElementComplex>(name); }
    XMLElementEmpty& addEmptyChild(std::u16string_view name) { return append<XMLElementEmpty>(name); }
    XMLElementData& addDataChild(std::u16string_view name, std::u16string text);
    void addComment(std::u16string_view text) { append<XMLComment>(text); }

    // The node that these are given must be a child.
    XMLElementComplex& insertComplexChildAfter(const XMLNode& sibling, std::u16string_view name);
    XMLElementComplex& replaceChildWithComplex(const XMLNode& child);
    XMLElementData& replaceChildWithData(const XMLNode& child);
    void removeChild(const XMLNode& child) { children_.erase(positionOf(child)); }

    // Each gives the first child that fits, or null.
    const XMLElementBase* findChild(std::u16string_view name) const;
    XMLElementComplex* findComplexChild(std::u16string_view name) const;
    /// A complex child whose attribute "name" has the value.
    XMLElementComplex* findNamedChild(std::u16string_view name, std::u16string_view value) const;
    const XMLElementData* findNameData() const;

protected:
    void writeWithEndTag(std::u16string& out) const;

private:
    bool isReplaceable() const override { return children_.empty(); }
    XMLNodes::iterator positionOf(const XMLNode& child);

    template <class Node, class... Arguments>
    Node& append(Arguments&&... arguments)
    {
        children_.push_back(std::make_unique<Node>(this, std::forward<Arguments>(arguments)...));
        return static_cast<Node&>(*children_.back());
    }

    template <class Node>
    Node& replace(const XMLNode& child);

    XMLNodes children_;
};

class XMLElementRoot final : public XMLElementComplex {
public:
    explicit XMLElementRoot(std::u16string_view name) : XMLElementComplex(nullptr, name) {}

    XMLNodeKind getKind() const override { return XMLNodeKind::Root; }
    void serialize(std::u16string& out) const override { writeWithEndTag(out); }
    XMLElementComplex* toComplex() override { return nullptr; }
};

} // namespace velt
