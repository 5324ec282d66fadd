#include "classdoc/XMLSourceChars.h"

#include "classdoc/XMLDocument.h"
#include "classdoc/XMLText.h"
#include "velt/Diagnostics.h"
#include "velt/Text.h"

namespace velt {
namespace {

bool beginsName(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || unit == u'_';
}

bool continuesName(char16_t unit)
{
    return beginsName(unit) || (unit >= u'0' && unit <= u'9') || unit == u'-';
}

/// What stands between the punctuators of a start tag, an empty-element tag or the declaration.
struct XMLSynTagAttributes {
    std::u16string_view name;
    std::vector<XMLAttribute> attributes;
};

/// Builds the document in one pass. The open elements are the chain of parents of the current one, so no depth of
/// nesting costs native stack.
class XMLParser {
public:
    explicit XMLParser(const SourceChars& text) : text_(text) {}

    std::unique_ptr<XMLDocument> parse()
    {
        if (isXmlWhitespace(text_) || (accept(u"<?") && !parseDeclaration()))
            return nullptr;
        for (skipWhitespace(); offset_ < text_.size(); skipWhitespace())
            if (!parseMarkup())
                return nullptr;
        // An element that is still open shows that the text has been cut off.
        return current_ ? nullptr : std::move(document_);
    }

private:
    bool parseDeclaration()
    {
        std::optional<XMLSynTagAttributes> tag = readTag();
        if (!tag || tag->name != u"xml" || !accept(u"?>"))
            return false;
        document_->addDeclaration().addAttributes(std::move(tag->attributes));
        return true;
    }

    bool parseMarkup()
    {
        if (accept(u"<!--"))
            return parseComment();
        if (acceptEndTag(current_ ? current_->getName() : u"")) {
            current_ = current_->parent();
            return true;
        }
        return accept(u"<") && parseElement();
    }

    bool parseComment()
    {
        const std::optional<std::u16string_view> text = readUntil(u"-->");
        if (text && current_)
            current_->addComment(*text);
        else if (text)
            document_->addComment(*text);
        return text.has_value();
    }

    bool parseElement()
    {
        std::optional<XMLSynTagAttributes> tag = readTag();
        XMLElementBase* element = tag ? addElement(tag->name) : nullptr;
        if (element)
            element->addAttributes(std::move(tag->attributes));
        return element;
    }

    /// Reads the end of the tag, and what follows as far as that tells the element's kind.
    XMLElementBase* addElement(std::u16string_view name)
    {
        if (accept(u"/>"))
            return current_ ? &current_->addEmptyChild(name) : nullptr;
        if (!accept(u">"))
            return nullptr;
        if (const std::optional<std::u16string_view> data = readData(name))
            return current_ ? &current_->addDataChild(name, decodeEntities(*data)) : nullptr;
        if (!current_ && document_->root())
            return nullptr;
        current_ = current_ ? &current_->addComplexChild(name) : &document_->addRoot(name);
        return current_;
    }

    /// Reads characters and the end tag behind them, or nothing.
    std::optional<std::u16string_view> readData(std::u16string_view name)
    {
        const u32 start = offset_;
        const std::u16string_view data = readWhile([](char16_t unit) { return unit != u'<'; });
        if (!data.empty() && acceptEndTag(name))
            return data;
        offset_ = start;
        return std::nullopt;
    }

    bool acceptEndTag(std::u16string_view name)
    {
        const u32 start = offset_;
        if (!name.empty() && accept(u"</") && readName() == name && acceptAfterWhitespace(u">"))
            return true;
        offset_ = start;
        return false;
    }

    std::optional<XMLSynTagAttributes> readTag()
    {
        XMLSynTagAttributes tag{readName(), {}};
        if (tag.name.empty())
            return std::nullopt;
        for (skipWhitespace(); beginsName(text_[offset_]); skipWhitespace()) {
            const std::u16string_view name = readName();
            const auto value =
                acceptAfterWhitespace(u"=") && acceptAfterWhitespace(u"\"") ? readUntil(u"\"") : std::nullopt;
            if (!value)
                return std::nullopt;
            tag.attributes.push_back({std::u16string(name), decodeEntities(*value)});
        }
        return tag;
    }

    /// Empty when no name stands here.
    std::u16string_view readName() { return beginsName(text_[offset_]) ? readWhile(continuesName) : u""; }

    /// The terminator is read too, but is no part of the result.
    std::optional<std::u16string_view> readUntil(std::u16string_view terminator)
    {
        const std::u16string_view rest = std::u16string_view(text_).substr(offset_);
        const std::size_t length = rest.find(terminator);
        if (length == rest.npos)
            return std::nullopt;
        offset_ += static_cast<u32>(length + terminator.size());
        return rest.substr(0, length);
    }

    template <class Predicate>
    std::u16string_view readWhile(Predicate fits)
    {
        const u32 start = offset_;
        while (offset_ < text_.size() && fits(text_[offset_]))
            ++offset_;
        return std::u16string_view(text_).substr(start, offset_ - start);
    }

    void skipWhitespace()
    {
        readWhile([](char16_t unit) { return xmlWhitespace.find(unit) != xmlWhitespace.npos; });
    }

    bool acceptAfterWhitespace(std::u16string_view literal)
    {
        skipWhitespace();
        return accept(literal);
    }

    bool accept(std::u16string_view literal) { return text_.matchAt(literal, offset_); }

    const SourceChars& text_;
    u32 offset_ = 0;
    std::unique_ptr<XMLDocument> document_ = std::make_unique<XMLDocument>();
    XMLElementComplex* current_ = nullptr;
};

/// Names the place as the compiler does, the line and the character in it, both counted from 1.
Failure refuseUndecodable(const SourceChars& text, u32 offset)
{
    const u32 line = text.lineAt(offset);
    const u32 character = offset - *text.getLineStart(line) + 1;
    return runtimeError(concatStrings(u"INVALID UTF-8 SEQUENCE ENCOUNTERED AT LINE ", decimalText(line),
                                      u", CHARACTER ", decimalText(character)));
}

} // namespace

std::unique_ptr<XMLDocument> XMLSourceChars::parse() const
{
    if (const std::optional<u32> offset = undecodableOffset())
        return refuseUndecodable(*this, *offset);
    return XMLParser(*this).parse();
}

} // namespace velt
