// The whole text of a source file or a class document.
#pragma once

#include "velt/Basics.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velt {

/// Offsets count code units from 0, and lines count from 1.
class SourceChars : public std::u16string {
public:
    /// Appends the text without its byte-order mark. Says so and refuses when the bytes are marked as UTF-16. A
    /// sequence that is not UTF-8 stands in the text as U+FFFD, and the offset of the first is kept: the compiler and
    /// the class-document reader refuse such a text there, since a byte that vanished or was guessed would change
    /// what the program means.
    bool loadUtf8(std::span<const u8> bytes);
    std::optional<u32> undecodableOffset() const { return undecodableOffset_; }
    /// A line counts only when its first character lies inside the text.
    std::optional<u32> getLineStart(u32 line) const;
    /// Moves the offset past the literal when that stands there.
    bool matchAt(std::u16string_view literal, u32& offset) const;
    /// 2 for CR LF and for LF CR, 1 for a lone CR or LF, and 0 for anything else.
    u32 lineBreakLength(u32 offset) const;
    /// The offset after the next line break, or the end of the text.
    u32 endOfLine(u32 offset) const;
    /// The line in which the character at the offset stands.
    u32 lineAt(u32 offset) const;

private:
    std::optional<u32> undecodableOffset_;
};

/// The compiler's text.
class VSourceChars : public SourceChars {};

struct LiteralChar {
    char16_t value;
    bool isEscaped;
};

/// Takes one character of a character or string literal off the text; nothing when that is empty. A backslash that
/// begins no escape stands for itself.
std::optional<LiteralChar> readChar(std::u16string_view& text);

} // namespace velt
