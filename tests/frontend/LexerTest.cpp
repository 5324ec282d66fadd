// Where tokens begin and end, and what literals stand for.
#include "frontend/lexer/Lexer.h"
#include "frontend/ErrorReports.h"
#include "frontend/lexer/LiteralScanner.h"
#include "support/CapturedOutput.h"
#include "velt/Text.h"

#include <gtest/gtest.h>

namespace velt::test {
namespace {

/// A literal by its value, and any other token by its text: a keyword in angle brackets.
std::string describe(const VElement& token)
{
    switch (token.kind) {
    case VElementKind::Keyword:
    case VElementKind::LiteralBoolean:
        return '<' + toUtf8(token.text) + '>';
    case VElementKind::LiteralCharacter:
    case VElementKind::LiteralString:
        return '[' + toUtf8(quotedValueOf(token)) + ']';
    // The `f` shows the flag `floatAllowed`, not a suffix in the source: `1.5F` gives `1.500000f`,
    // but so does `2.00` give `2.000000f`, while a plain `1.5` has none.
    case VElementKind::LiteralFloat:
        return std::to_string(floatValueOf(token).value) + (floatValueOf(token).floatAllowed ? "f" : "");
    case VElementKind::LiteralInteger: {
        const IntegerConstant value = integerValueOf(token);
        // The size suffix indexes the array, so the order of its letters has to follow the
        // enumerators.
        return std::to_string(value.magnitude) + (value.unsignedSuffix ? "u" : "") +
               std::array{"", "b", "s", "i", "l"}[static_cast<std::size_t>(value.sizeSuffix)];
    }
    default:
        return toUtf8(token.text);
    }
}

std::string lineOf(const VElement& token)
{
    return std::to_string(token.position.line);
}

/// What the lexer prints at once, and then each token.
std::string tokensOf(std::string_view source, std::string (*show)(const VElement&) = describe)
{
    VSourceChars text;
    text.append(fromUtf8Replacing(source));
    ErrorReports reports(text);
    const ScopedValue state(compileState, CompileState{.reporter = &reports});
    std::optional<VElementList> tokens;
    std::string shown = outputOf([&] { tokens = tokenize(text); });
    if (!tokens)
        return shown + "refused";
    // The list ends with a token that stands for no source text. It must be there, as `pop_back`
    // on an empty list is undefined.
    tokens->pop_back();
    for (const VElement& token : *tokens)
        shown += (&token == tokens->data() ? "" : " ") + show(token);
    return shown;
}

void expectTokens(std::initializer_list<std::pair<std::string, std::string>> cases)
{
    for (const auto& [source, tokens] : cases)
        EXPECT_EQ(tokensOf(source), tokens) << source;
}

TEST(Lexer, AKeywordNeedsABoundary)
{
    expectTokens({
        {"interface interfaces int5 _int true truer", "<interface> interfaces int5 _int <true> truer"},
        {"return-1;int[]", "<return> - 1 ; <int> [ ]"},
        {"return\"a\" case'a'", "return [a] case [a]"},
        {"caf\xC3\xA9 ", "refused"},
    });
}

TEST(Lexer, CommentsDoNotNestAndAnUnclosedOneIsNone)
{
    expectTokens({
        {"a/* /* */b*/", "a b * /"},
        {"a/*/b", "a / * / b"},
        {"a// b\rc // d", "a c"},
        {"\"// /*\" a /* \" */", "[// /*] a"},
    });
}

TEST(Lexer, NumbersEndWhereTheirFormDoes)
{
    // A number that runs up to the very end of the source is refused, hence the `;` or blank that
    // closes the other cases.
    expectTokens({
        {"0xfF 0X10ul 0x1b 007 5uL 5Us 5lu 12abc;", "255 16ul 27 7 5ul 5us 5l u 12 abc ;"},
        {"0xg;", "0 xg ;"},
        {"1.5 1.5F 2.00 1. 1.5e3 .5;", "1.500000 1.500000f 2.000000f 1 . 1.500000 e3 . 5 ;"},
        {"a 5", "refused"},
        {"a 5u", "refused"},
    });
}

TEST(Lexer, AnIntegerHasAtMost64Bits)
{
    const std::string outOfRange = "VELT COMPILATION ERROR: INTEGER LITERAL OUT OF RANGE\n";
    // The limit is 2^64 - 1. Leading zeros count as digits, so even a 1 can be out of range. The
    // hexadecimal form is reported too, but is then read as `0` and a name.
    expectTokens({
        {"18446744073709551615 0xFFFFFFFFFFFFFFFF ", "18446744073709551615 18446744073709551615"},
        {"18446744073709551616 ", outOfRange + "refused"},
        {"000000000000000000001 ", outOfRange + "refused"},
        {"0x00000000000000001 ", outOfRange + "0 x00000000000000001"},
    });
}

TEST(Lexer, QuotedTextHasItsEscapesResolved)
{
    // The raw strings hand the backslashes to the lexer as written. The last case is one code
    // point but two UTF-16 units, too many for a character.
    expectTokens({
        {R"("\n\t\r\a\\\"\'" "\q" "" "\\")", "[\n\t\r\a\\\"'] [\\q] [] [\\]"},
        {R"('a' '\'' ''' '"' '\\')", R"([a] ['] ['] ["] [\])"},
        {R"("open\")", "refused"},
        {"'ab' ", "refused"},
        {"'' ", "refused"},
        // Only a string keeps a backslash that starts no escape.
        {R"('\q' )", "refused"},
        {"'\xF0\x9F\x98\x80' ", "refused"},
    });
}

TEST(Lexer, EveryKindOfLineBreakCountsOnceWhereverItStands)
{
    EXPECT_EQ(tokensOf("a\nb\r\nc\n\rd\r\re /*\r\n*/ f \"\n\" g //\r\nh", lineOf), "1 2 3 4 6 7 7 8 9");
}

TEST(Lexer, BracesMayStayOpenButNotBeClosedTwice)
{
    // The depth has a limit as well: 255 open braces pass and 256 do not.
    expectTokens({{"{{}", "{ { }"}, {"{}}", "refused"}, {std::string(256, '{'), "refused"}});
    EXPECT_NE(tokensOf(std::string(255, '{')), "refused");
}

} // namespace
} // namespace velt::test
