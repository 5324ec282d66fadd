// Changing bytes mostly ends in the lexer or the parser. Changing whole words, phrases and lines reaches the type
// rules.
#include "Choices.h"
#include "LibFuzzer.h"

#include <vector>

namespace velt::fuzz {
namespace {

using Pieces = std::vector<std::string_view>;

/// The longest runs of characters that are all wanted.
template <class Wanted>
Pieces runsOf(std::string_view text, Wanted isWanted)
{
    Pieces runs;
    for (auto start = text.begin(); (start = std::find_if(start, text.end(), isWanted)) != text.end();) {
        const auto end = std::find_if_not(start, text.end(), isWanted);
        runs.emplace_back(start, end);
        start = end;
    }
    return runs;
}

/// What stands between an opening bracket, a comma or an "=", and the first comma, ";" or bracket that ends it.
Pieces phrasesOf(std::string_view text)
{
    Pieces phrases;
    for (std::size_t start = 0; (start = text.find_first_of("([,=", start)) != text.npos;) {
        std::size_t end = ++start;
        for (int depth = 0; end < text.size() && text[end] != ';' && (depth > 0 || text[end] != ','); ++end) {
            depth += (text[end] == '(' || text[end] == '[') - (text[end] == ')' || text[end] == ']');
            if (depth < 0)
                break;
        }
        phrases.push_back(text.substr(start, end - start));
    }
    return phrases;
}

/// String literals, quotes included. An escaped quote ends one too soon, which does no harm.
Pieces literalsOf(std::string_view text)
{
    Pieces literals;
    for (std::size_t start = 0; (start = text.find('"', start)) != text.npos;) {
        const std::size_t end = text.find('"', start + 1);
        if (end == text.npos)
            break;
        literals.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return literals;
}

Pieces somePieces(std::string_view text, Choices& choices)
{
    switch (choices.below(7)) {
    case 6:
        return literalsOf(text);
    case 0:
        return runsOf(text, [](char c) { return c != '\n'; });
    case 1:
        return runsOf(text, [](char c) { return std::string_view("+-*/%&|^<>=!~").find(c) != std::string_view::npos; });
    case 2:
    case 3:
        return phrasesOf(text);
    default:
        return runsOf(text, [](u8 c) { return std::isalnum(c) || c == '_'; });
    }
}

/// Puts one piece of the text in the place of another of its kind. One that is near is the likeliest to be in scope.
std::string withPieceReplaced(std::string_view text, Choices& choices)
{
    const Pieces pieces = somePieces(text, choices);
    if (pieces.empty())
        return std::string(text);
    const std::size_t index = choices.below(pieces.size());
    const std::size_t reach = choices.oneIn(3) ? pieces.size() : 30;
    std::string_view donor = pieces[index - choices.below(std::min(reach, index + 1))];
    // An empty text is where the operations of strings meet their edge.
    if (pieces[index].starts_with('"') && choices.oneIn(3))
        donor = "\"\"";
    const auto start = static_cast<std::size_t>(pieces[index].data() - text.data());
    return std::string(text).replace(start, pieces[index].size(), choices.oneIn(12) ? "null" : donor);
}

} // namespace

VELT_EXPORT std::size_t LLVMFuzzerCustomMutator(char* data, std::size_t size, std::size_t maxSize, unsigned seed)
{
    Choices choices(randomBytes(seed, 16));
    if (choices.oneIn(4))
        return LLVMFuzzerMutate(data, size, maxSize);
    return withPieceReplaced({data, size}, choices).copy(data, maxSize);
}

} // namespace velt::fuzz
