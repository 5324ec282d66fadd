// The compile errors of one source text. They are held back until the compilation is known to have failed, because the
// parser and the builders try one reading after another, and the errors of a reading that is given up are none.
#pragma once

#include "backend/CompileState.h"
#include "frontend/SourceChars.h"

namespace velt {

class ErrorReports final : public VErrorReporter {
public:
    /// A moment in the sequence of reports.
    using Mark = std::size_t;

    explicit ErrorReports(const SourceChars& text) : text_(text) {}

    /// Those of the compilation that is running.
    static ErrorReports& current() { return static_cast<ErrorReports&>(*compileState.reporter); }

    void reportError(std::u16string_view message, VErrorKind kind, u32 charIndex, u32 line) override;
    void reportWithoutPosition(std::u16string_view message, VErrorKind kind);

    Mark mark() const { return held_.size(); }
    void withdrawSince(Mark mark);
    /// Withdraws only what concerns the text before the offset, which has since been understood.
    void withdrawSince(Mark mark, u32 understoodUpTo);

    /// Prints the messages, innermost first, and the place of the first that has one.
    void print() const;

private:
    struct Report {
        std::u16string message;
        VErrorKind kind;
        std::optional<SourcePosition> position;
    };

    void printPosition(SourcePosition position) const;

    const SourceChars& text_;
    std::vector<Report> held_;
};

} // namespace velt
