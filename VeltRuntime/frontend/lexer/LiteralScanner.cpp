/*
 * Recognises string, character, float and integer literals at the start of a text, and later
 * computes their values. The work is split in two: `scanLiteral` finds only the length and kind,
 * and the `...ValueOf` functions read the token's text again. Those rely on what the scan has
 * established, such as closing quotes and an integer within range, so they must be given tokens of
 * the matching kind.
 */
#include "frontend/lexer/LiteralScanner.h"

#include "frontend/SourceChars.h"
#include "model/NumberParsing.h"

namespace velt {
namespace {

constexpr std::u16string_view decimalDigits = u"0123456789";
constexpr std::u16string_view hexDigits = u"0123456789abcdefABCDEF";

// The scanners give the literal's length, or 0 when the text doesn't begin with one of their kind.

std::size_t scanString(std::u16string_view text)
{
    std::u16string_view rest = text.substr(1);
    while (const std::optional<LiteralChar> character = readChar(rest)) {
        // An escaped quote has the same value as the closing one, and only the flag tells them
        // apart. Line breaks are taken like other characters, so a string may span lines.
        if (character->value == u'"' && !character->isEscaped)
            return text.size() - rest.size();
    }
    return 0;
}

std::size_t scanCharacter(std::u16string_view text)
{
    std::u16string_view rest = text.substr(1);
    // Exactly one character must stand between the quotes, and the 1 added is the closing quote:
    // '\n' gives 3 + 1 = 4. Two quotes in a row don't make a literal, as the second is read as the
    // character.
    return readChar(rest) && rest.starts_with(u'\'') ? text.size() - rest.size() + 1 : 0;
}

std::size_t scanFloat(std::u16string_view text)
{
    const std::size_t point = text.find_first_not_of(decimalDigits);
    // A digit is required on both sides of the point, so "1.f" is no float. The first comparison
    // also covers `npos` and keeps `point + 1` inside the text.
    if (point >= text.size() - 1 || text[point] != u'.' || !isDecimalDigit(text[point + 1]))
        return 0;
    const std::size_t end = text.find_first_not_of(decimalDigits, point + 1);
    // The comparison adds 1 for a suffix: "1.5f;" gives 3 + 1 = 4.
    return end == text.npos ? text.size() : end + (text[end] == u'f' || text[end] == u'F');
}

struct IntegerForm {
    std::u16string_view digits;
    int base;
    std::size_t mostDigits;
    std::size_t prefixLength;
};

// 16 hexadecimal digits fill 64 bits, and the largest u64 has 20 decimal digits. Leading zeros
// count towards these limits.
constexpr IntegerForm hexForm{hexDigits, 16, 16, 2};
constexpr IntegerForm decimalForm{decimalDigits, 10, 20, 0};

bool hasHexPrefix(std::u16string_view text)
{
    return text.starts_with(u"0x") || text.starts_with(u"0X");
}

std::u16string_view digitsOf(std::u16string_view text, const IntegerForm& form)
{
    // The text must be at least as long as the prefix, which holds because the hexadecimal form is
    // chosen only after `hasHexPrefix`.
    text.remove_prefix(form.prefixLength);
    return text.substr(0, text.find_first_not_of(form.digits));
}

/// Gives the length of the suffixes with which the text begins.
std::size_t readSuffixes(std::u16string_view text, IntegerConstant& constant)
{
    constexpr std::u16string_view sizeLetters = u"bBsSiIlL"; // In the order of SizeSuffix.
    constant.unsignedSuffix = text.starts_with(u'u') || text.starts_with(u'U');
    const std::size_t length = constant.unsignedSuffix ? 1 : 0;
    const std::size_t letter = length < text.size() ? sizeLetters.find(text[length]) : text.npos;
    if (letter == text.npos)
        return length;
    // Halving the index joins the two cases of a letter: for "uL", L is at 7, which gives 1 + 3 =
    // 4. The u must come first; in "Lu" only the L is taken.
    constant.sizeSuffix = static_cast<SizeSuffix>(1 + letter / 2);
    return length + 1;
}

std::size_t scanInteger(std::u16string_view text, const IntegerForm& form)
{
    const std::u16string_view digits = digitsOf(text, form);
    const std::size_t end = form.prefixLength + digits.size();
    const std::u16string_view rest = text.substr(end);
    // No valid program ends in a number, and a number that ends the text counts as cut off.
    if (digits.empty() || rest.empty() || rest == u"u" || rest == u"U")
        return 0;
    // The length alone doesn't settle it, since 20 decimal digits can still exceed a u64.
    if (digits.size() > form.mostDigits || parseInteger<u64>(digits, form.base).isOutOfRange) {
        reportMessage(u"INTEGER LITERAL OUT OF RANGE", VErrorKind::Tokenizer);
        return 0;
    }
    // Only the length matters during the scan; `integerValueOf` reads the suffixes again for their
    // meaning.
    IntegerConstant ignored;
    return end + readSuffixes(rest, ignored);
}

} // namespace

std::optional<VElement> scanLiteral(std::u16string_view text)
{
    const auto token = [&](VElementKind kind, std::size_t length) {
        return length == 0 ? std::nullopt : std::optional(VElement{.kind = kind, .text = text.substr(0, length)});
    };
    if (text.front() == u'"')
        return token(VElementKind::LiteralString, scanString(text));
    if (text.front() == u'\'')
        return token(VElementKind::LiteralCharacter, scanCharacter(text));
    if (!isDecimalDigit(text.front()))
        return std::nullopt;
    // Floats go first, because the integer scan would be content with the 1 of "1.5".
    if (const std::size_t length = scanFloat(text))
        return token(VElementKind::LiteralFloat, length);
    // "0xg" has no hexadecimal digits, so the decimal scan takes the 0 alone and "xg" is left for
    // the next token.
    const std::size_t hexLength = hasHexPrefix(text) ? scanInteger(text, hexForm) : 0;
    return token(VElementKind::LiteralInteger, hexLength != 0 ? hexLength : scanInteger(text, decimalForm));
}

std::u16string quotedValueOf(const VElement& literal)
{
    std::u16string value;
    // Stops when just the closing quote is left. The scan used the same `readChar`, so both agree
    // on where an escape ends.
    for (std::u16string_view rest = literal.text.substr(1); rest.size() > 1;)
        value += readChar(rest)->value;
    return value;
}

FloatConstant floatValueOf(const VElement& literal)
{
    const std::u16string_view fraction = literal.text.substr(literal.text.find(u'.') + 1);
    // True with a suffix, or when the fraction is all zeros: 2.5f and 2.0 qualify, 2.5 doesn't.
    const bool floatAllowed = !isDecimalDigit(fraction.back()) || fraction.find_first_not_of(u'0') == fraction.npos;
    return {parseFloating<double>(literal.text).value, floatAllowed};
}

IntegerConstant integerValueOf(const VElement& literal)
{
    const IntegerForm& form = hasHexPrefix(literal.text) ? hexForm : decimalForm;
    // In hexadecimal a b is a digit before it can be a suffix, so 0x1b is 27 without one.
    const std::u16string_view digits = digitsOf(literal.text, form);
    IntegerConstant constant{.magnitude = parseInteger<u64>(digits, form.base).value};
    readSuffixes(literal.text.substr(form.prefixLength + digits.size()), constant);
    return constant;
}

} // namespace velt
