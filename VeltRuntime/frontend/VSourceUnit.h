// One compilation of one source text: the compiler's only entry point.
#pragma once

#include "frontend/SourceChars.h"

namespace velt {

/// Used once: load the text into `sourceChars`, then compile.
class VSourceUnit {
public:
    VSourceChars& sourceChars() { return sourceChars_; }

    /// Declares the text's classes in the class table, finishes the table and compiles every method. It prints
    /// nothing when it succeeds. After a failure the classes stay in the table, partly built.
    bool compile();

private:
    VSourceChars sourceChars_;
};

} // namespace velt
