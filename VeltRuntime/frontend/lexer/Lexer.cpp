/*
 * Walks the text once from front to back, skips white space and comments, and cuts the rest into
 * words, punctuators and literals. `run` drives the loop: it asks for filler first, then for a
 * token, checks the braces, stamps the token with the current position and moves on. The tokens
 * hold views into the source text rather than copies, so the text must outlive them and stay
 * unchanged.
 */
#include "frontend/lexer/Lexer.h"

#include "frontend/lexer/LiteralScanner.h"

#include <limits>
#include <unordered_map>

namespace velt {
namespace {

// Growing the list of a long text takes longer than filling it, and room that stays unused costs nothing.
constexpr std::size_t fewCharactersPerToken = 2;

constexpr std::u16string_view whiteSpace = u" \t\r\n";
constexpr std::u16string_view punctuators = u"{}():;.=!,+-*/%|&^~><[]";

VKeyword keywordId(std::u16string_view word)
{
    using enum VKeyword;
    // clang-format off
    static const std::unordered_map<std::u16string_view, VKeyword> keywordTable = {
        {u"abstract", Abstract}, {u"bool", Primitive}, {u"break", Break}, {u"byte", Primitive}, {u"case", Case},
        {u"catch", Catch}, {u"char", Primitive}, {u"child", Child}, {u"class", Class}, {u"const", Const},
        {u"continue", Continue}, {u"default", Default}, {u"do", Do}, {u"double", Primitive}, {u"else", Else},
        {u"finally", Finally}, {u"float", Primitive}, {u"for", For}, {u"if", If}, {u"int", Primitive},
        {u"interface", Interface}, {u"long", Primitive}, {u"method", Primitive}, {u"new", New}, {u"null", Null},
        {u"parent", Parent}, {u"private", Private}, {u"protected", Protected}, {u"public", Public}, {u"ref", Ref},
        {u"return", Return}, {u"sbyte", Primitive}, {u"short", Primitive}, {u"static", Static}, {u"switch", Switch},
        {u"this", This}, {u"throw", Throw}, {u"try", Try}, {u"type", Primitive}, {u"typeof", TypeOf},
        {u"uint", Primitive}, {u"ulong", Primitive}, {u"ushort", Primitive}, {u"using", Using}, {u"virtual", Virtual},
        {u"void", Void}, {u"while", While},
    };
    // clang-format on
    const auto found = keywordTable.find(word);
    // "true" and "false" are not in the table and give `None`; `word` deals with them afterwards.
    return found == keywordTable.end() ? None : found->second;
}

bool isAmong(std::u16string_view set, char16_t character)
{
    return set.find(character) != set.npos;
}

bool isLetter(char16_t character)
{
    // Only ASCII letters and the underscore count, so a word can't begin with an accented letter.
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z') || character == u'_';
}

class Lexer {
public:
    explicit Lexer(const VSourceChars& text) : text_(text), lastCommentEnd_(text.rfind(u"*/")) {}

    std::optional<VElementList> run();

private:
    std::u16string_view rest() const { return std::u16string_view(text_).substr(position_.charIndex); }
    void advance(std::size_t length);
    Failure fail(std::u16string_view message) const;

    /// The length of the white space or the comment that stands here, which may be 0.
    std::size_t fillerLength() const;
    std::optional<VElement> nextElement() const;
    VElement word() const;
    bool countBraces(const VElement& token);

    const VSourceChars& text_;
    /// Spares every unclosed "/*" a search through the rest of the text.
    const std::size_t lastCommentEnd_;
    // The first character not yet consumed. Only `advance` moves it, which keeps the line in step
    // with the offset.
    SourcePosition position_;
    u8 depth_ = 0;
};

std::optional<VElementList> Lexer::run()
{
    VElementList tokens;
    tokens.reserve(text_.size() / fewCharactersPerToken);
    while (!rest().empty()) {
        // Filler of length 0 means that a token must begin here. Either way a round consumes at
        // least one character or ends the loop.
        if (const std::size_t length = fillerLength()) {
            advance(length);
            continue;
        }
        std::optional<VElement> token = nextElement();
        if (!token)
            return fail(u"ILLEGAL ELEMENT ENCOUNTERED");
        if (!countBraces(*token))
            return std::nullopt;
        // This must come before `advance`, so that the token carries the place of its first
        // character.
        token->position = position_;
        tokens.push_back(*token);
        advance(token->text.size());
    }
    // The closing token borrows the position of the last real one, so an error about a missing end
    // points at text that exists.
    tokens.push_back({.position = tokens.empty() ? SourcePosition() : tokens.back().position});
    return tokens;
}

void Lexer::advance(std::size_t length)
{
    const std::size_t end = position_.charIndex + length;
    while (position_.charIndex < end) {
        const u32 lineBreak = text_.lineBreakLength(position_.charIndex);
        position_.line += lineBreak != 0;
        // A CR LF pair is passed in one step and counts as one line. Literals go through here too,
        // so breaks inside a string are counted.
        position_.charIndex += std::max(lineBreak, 1u);
    }
}

Failure Lexer::fail(std::u16string_view message) const
{
    compileState.reporter->reportError(message, VErrorKind::Tokenizer, position_.charIndex, position_.line);
    return {};
}

std::size_t Lexer::fillerLength() const
{
    const u32 offset = position_.charIndex;
    if (rest().starts_with(u"//"))
        return text_.endOfLine(offset) - offset;
    if (rest().starts_with(u"/*") && lastCommentEnd_ != text_.npos && lastCommentEnd_ >= offset + 2)
        return rest().find(u"*/", 2) + 2;
    // If only white space is left, the search gives `npos`, and the minimum turns that into the
    // length of the rest.
    return std::min(rest().find_first_not_of(whiteSpace), rest().size());
}

std::optional<VElement> Lexer::nextElement() const
{
    const char16_t first = rest().front();
    if (isLetter(first))
        return word();
    // Punctuators are tried before literals, so "-5" becomes two tokens, and ".5" a point and an
    // integer.
    if (isAmong(punctuators, first))
        return VElement{.kind = VElementKind::Punctuator, .punctuator = first, .text = rest().substr(0, 1)};
    return scanLiteral(rest());
}

VElement Lexer::word() const
{
    const std::u16string_view text = rest();
    std::size_t length = 1;
    while (length < text.size() && (isLetter(text[length]) || isDecimalDigit(text[length])))
        ++length;

    VElement token{.kind = VElementKind::Identifier, .text = text.substr(0, length)};
    // A keyword that runs into a quote, for one, is an identifier.
    if (length < text.size() && !isAmong(whiteSpace, text[length]) && !isAmong(punctuators, text[length]))
        return token;
    token.keyword = keywordId(token.text);
    if (token.keyword != VKeyword::None)
        token.kind = VElementKind::Keyword;
    else if (token.text == u"true" || token.text == u"false")
        token.kind = VElementKind::LiteralBoolean;
    return token;
}

bool Lexer::countBraces(const VElement& token)
{
    // The depth is compared before it grows: 255 open braces are accepted, and the next one is
    // refused before the wrapped counter could be used.
    if (token.is(u'{') && depth_++ == std::numeric_limits<u8>::max())
        return fail(u"BRACES ARE NESTED TOO DEEPLY");
    // A closing brace at depth 0 gives false without a report of its own, so the caller's message
    // about the failed step stands alone.
    return !token.is(u'}') || depth_-- > 0;
}

} // namespace

std::optional<VElementList> tokenize(const VSourceChars& text)
{
    return Lexer(text).run();
}

} // namespace velt
