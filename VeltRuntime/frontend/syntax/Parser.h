// What all parse functions share: the place in the tokens, the making of nodes and the reporting of syntax errors.
//
// A parse function gives a node and leaves the parser after its syntax, or gives null and leaves it anywhere. Whoever
// has another reading to try goes back with `seek`.
#pragma once

#include "frontend/ErrorReports.h"
#include "frontend/lexer/VElement.h"
#include "frontend/syntax/VSyntaxElement.h"

#include <algorithm>

namespace velt {

/// The outcome of trying a form that need not be there. When it is absent, the parser hasn't moved.
template <class Node>
struct Attempt {
    Attempt() = default;
    Attempt(Node* parsed) : syntax(parsed) {}
    Attempt(Failure) : failed(true) {}

    bool isAbsent() const { return !syntax && !failed; }

    Node* syntax = nullptr;
    /// The tokens begin the form but are wrong, which has been reported.
    bool failed = false;
};

class Parser {
public:
    explicit Parser(const VElementList& tokens) : tokens_(tokens) {}

    std::size_t index() const { return index_; }
    void seek(std::size_t index) { index_ = index; }
    /// For a form that has turned out to be absent.
    template <class Node>
    Attempt<Node> giveUp(std::size_t start)
    {
        seek(start);
        return {};
    }
    const VElement& peek(std::size_t ahead = 0) const { return tokens_[std::min(index_ + ahead, tokens_.size() - 1)]; }
    /// Stays at the `End` token.
    const VElement& take();

    /// Takes the next token when it is that punctuator or keyword.
    template <class Wanted>
    bool accept(Wanted wanted)
    {
        const bool isThere = peek().is(wanted);
        index_ += isThere;
        return isThere;
    }

    /// Takes an identifier, and stores its text.
    bool acceptIdentifier(std::u16string_view& name);

    /// Reports at the next token.
    Failure fail(std::u16string_view message) const { return fail(message, peek().position); }
    static Failure fail(std::u16string_view message, SourcePosition at);
    /// For a token that stands where no token of its kind has a meaning.
    static Failure failForKindOfToken();

    /// A node that lives as long as this parser.
    template <class Node>
    Node& make(SourcePosition start)
    {
        VSyntaxElement& node = *nodes_.emplace_back(std::make_unique<Node>());
        node.start = start;
        return static_cast<Node&>(node);
    }

    /// Takes the next token, as the first of a new node.
    template <class Node>
    Node& begin()
    {
        return make<Node>(take().position);
    }

    /// Parses an operand, but only once at each place: readings that are tried in turn share their operands, which
    /// keeps the time linear however they nest.
    SyntaxPtr rememberOperand(SyntaxPtr (*parse)(Parser&));
    /// For the start of a statement, since no reading ever goes back beyond that.
    void forgetOperands();

private:
    struct Operand {
        SyntaxPtr syntax = nullptr;
        std::size_t end = 0; // 0 until it has been parsed.
    };

    const VElementList& tokens_;
    std::size_t index_ = 0;
    std::vector<std::unique_ptr<VSyntaxElement>> nodes_;
    /// One for each token from `firstOperand_` on.
    std::vector<Operand> operands_;
    std::size_t firstOperand_ = 0;
};

} // namespace velt
