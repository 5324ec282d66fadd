#include "documents/Element.h"

#include "velt/Text.h"

#include <algorithm>
#include <sstream>

namespace velt::fuzz {
namespace {

/// Removes the text up to the first of the delimiters, and that delimiter too.
std::string takeUntil(std::string_view& text, std::string_view delimiters)
{
    std::string taken(text.substr(0, text.find_first_of(delimiters)));
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

/// `line` begins behind the "<".
Element readStartTag(std::string_view line)
{
    const std::string wholeTag = takeUntil(line, ">");
    std::string_view tag = wholeTag;
    Element element;
    element.name = takeUntil(tag, " /");
    while (tag.find('"') != tag.npos) {
        const std::string name = takeUntil(tag, "=");
        takeUntil(tag, "\"");
        element.attributes[name] = takeUntil(tag, "\"");
        takeUntil(tag, " ");
    }
    element.text = takeUntil(line, "<");
    return element;
}

void write(const Element& element, std::string& out)
{
    out += '<' + element.name;
    for (const auto& [name, value] : element.attributes)
        out.append(" ").append(name).append("=\"").append(value).append("\"");
    if (element.children.empty() && element.text.empty()) {
        out += "/>\n";
        return;
    }
    out += element.children.empty() ? '>' + element.text : ">\n";
    for (const Element& child : element.children)
        write(child, out);
    out += "</" + element.name + ">\n";
}

} // namespace

std::vector<Element*> Element::all(std::string_view wanted)
{
    std::vector<Element*> found{this};
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (Element& child : found[i]->children)
            found.push_back(&child);
    }
    std::erase_if(found, [&](const Element* element) { return !wanted.empty() && element->name != wanted; });
    return found;
}

Element readBundle(const std::string& text)
{
    Element bundle;
    std::vector<Element*> open{&bundle};
    std::istringstream lines(text);
    for (std::string whole; std::getline(lines, whole);) {
        std::string_view line = whole;
        takeUntil(line, "<");
        if (line.starts_with('/') && open.size() > 1)
            open.pop_back();
        if (line.empty() || !std::isalpha(static_cast<u8>(line.front())))
            continue;
        Element& element = open.back()->children.emplace_back(readStartTag(line));
        if (!line.ends_with("/>") && line.find("</") == line.npos)
            open.push_back(&element);
    }
    return bundle;
}

std::string writeBundle(const Element& bundle)
{
    std::string out;
    for (const Element& root : bundle.children) {
        write(root, out);
        out += '\n';
    }
    return out;
}

u64 fromHex(const std::string& digits)
{
    return std::strtoull(digits.c_str(), nullptr, 16);
}

std::string toHex(u64 value, std::size_t width)
{
    return toUtf8(hexText(value, width));
}

} // namespace velt::fuzz
