// The top level of a source text: `using` declarations, interfaces and classes, and the three passes over them.
#pragma once

#include "frontend/syntax/Parser.h"

namespace velt {

struct VSyntaxTopLevel : VSyntaxElement {
    /// The first pass: makes the name known.
    virtual bool declare() = 0;
    /// The third pass: compiles the method bodies.
    virtual bool generateCode() const { return true; }
};

using Declarations = std::vector<VSyntaxTopLevel*>;

std::optional<Declarations> parseDeclarations(Parser& parser);

/// The second pass: connects all parents, then creates all members. In both a parent comes before its children, so
/// that a program means the same in any order of its declarations.
bool resolveAll(const Declarations& declarations);

} // namespace velt
