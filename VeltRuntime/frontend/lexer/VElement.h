// The tokens of the language.
#pragma once

#include "backend/CompileState.h"

#include <string_view>
#include <vector>

namespace velt {

enum class VElementKind : u8 {
    Identifier,
    Keyword,
    Punctuator,
    LiteralBoolean,
    LiteralCharacter,
    LiteralFloat,
    LiteralInteger,
    LiteralString,
    /// Closes every list of tokens, so that a parser may always look at the next one. It lies at the last real token.
    End,
};

enum class VKeyword : u8 {
    None,
    Abstract,
    Break,
    Case,
    Catch,
    Child,
    Class,
    Const,
    Continue,
    Default,
    Do,
    Else,
    Finally,
    For,
    If,
    Interface,
    New,
    Null,
    Parent,
    /// Any of `bool`, `int`, `method` and the like. The token's text says which.
    Primitive,
    Private,
    Protected,
    Public,
    Ref,
    Return,
    Static,
    Switch,
    This,
    Throw,
    Try,
    TypeOf,
    Using,
    Virtual,
    Void,
    While,
};

/// A token. An operator of several characters is several punctuators, which the parser joins.
struct VElement {
    VElementKind kind = VElementKind::End;
    VKeyword keyword = VKeyword::None;
    /// The character of a punctuator, else 0.
    char16_t punctuator = 0;
    SourcePosition position{};
    /// As it stands in the source text, which must outlive the token.
    std::u16string_view text{};

    bool is(VElementKind wanted) const { return kind == wanted; }
    bool is(VKeyword wanted) const { return keyword == wanted; }
    bool is(char16_t wanted) const { return punctuator == wanted; }
    bool isIdentifier() const { return is(VElementKind::Identifier); }
    bool isTypeName() const { return isIdentifier() || is(VKeyword::Primitive) || is(VKeyword::Void); }
};

using VElementList = std::vector<VElement>;

} // namespace velt
