/*
 * Collects compile errors in the order in which they arrive, drops those made since a mark on
 * request, and prints what is left. A mark is the length of the list at that moment, so it keeps
 * its meaning only while the list has not shrunk below it.
 */
#include "frontend/ErrorReports.h"

#include "velt/Text.h"

#include <algorithm>

namespace velt {

void ErrorReports::reportError(std::u16string_view message, VErrorKind kind, u32 charIndex, u32 line)
{
    held_.push_back({std::u16string(message), kind, SourcePosition{charIndex, line}});
}

void ErrorReports::reportWithoutPosition(std::u16string_view message, VErrorKind kind)
{
    held_.push_back({std::u16string(message), kind, std::nullopt});
}

void ErrorReports::withdrawSince(Mark mark)
{
    held_.resize(mark);
}

void ErrorReports::withdrawSince(Mark mark, u32 understoodUpTo)
{
    // A report without a position is never stale. The bound is exclusive: with 40, a report at 39
    // goes and one at 40 stays.
    const auto isStale = [&](const Report& report) {
        return report.position && report.position->charIndex < understoodUpTo;
    };
    held_.erase(std::remove_if(held_.begin() + static_cast<std::ptrdiff_t>(mark), held_.end(), isStale), held_.end());
}

void ErrorReports::print() const
{
    bool errorReported = false;
    for (const Report& report : held_) {
        reportMessage(report.message, report.kind);
        // The exchange runs only for a report that has a position, so one without doesn't use up
        // the single place that is printed.
        if (report.position && !std::exchange(errorReported, true))
            printPosition(*report.position);
    }
}

void ErrorReports::printPosition(SourcePosition position) const
{
    printText(concatStrings(u"LINE NUMBER: ", decimalText(position.line), u"\r\n"));
    const std::optional<u32> lineStart = text_.getLineStart(position.line);
    if (!lineStart) {
        // Every report lies inside the text, so this would be a fault of the compiler's own, never of the program.
        reportMessage(u"ERROR ENCOUNTERED WHILE RETRIEVING LINE START INDEX", VErrorKind::Runtime);
        reportMessage(u"ERROR ENCOUNTERED WHILE RETRIEVING AFFECTED LINE STRING", VErrorKind::Runtime);
        return;
    }
    // Columns count from 1: index 25 in a line that starts at 20 gives 6.
    printText(concatStrings(u"CHARACTER NUMBER: ", decimalText(position.charIndex - *lineStart + 1), u"\r\n"));
    // The slice includes the line's own break, because `endOfLine` gives the offset after it.
    printLine(std::u16string_view(text_).substr(*lineStart, text_.endOfLine(*lineStart) - *lineStart));
}

} // namespace velt
