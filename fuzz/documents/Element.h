// A bundle of class documents as a tree that can be changed freely, and is well-formed whatever is done to it.
#pragma once

#include "velt/Basics.h"

#include <map>
#include <string>
#include <vector>

namespace velt::fuzz {

/// Texts and values are kept as they are written, with their character references.
struct Element {
    /// This element and all below it, or those of them that have the name.
    std::vector<Element*> all(std::string_view wanted = {});

    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<Element> children;
};

/// An element whose children are the roots of the documents. It reads one element or end tag from each line, as the
/// compiler writes them, and passes over any other line.
Element readBundle(const std::string& text);
std::string writeBundle(const Element& bundle);

u64 fromHex(const std::string& digits);
std::string toHex(u64 value, std::size_t width = 1);

} // namespace velt::fuzz
