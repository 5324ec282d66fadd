// The three forms that name a storage place, and so are the l-values of the language.
#pragma once

#include "frontend/syntax/Parser.h"

namespace velt {

struct VSyntaxLValue : VSyntaxExpression {
    bool isLValue() const final { return true; }
};

/// `name`: a variable, or else a method of the class being compiled.
struct VSyntaxAccessEntity final : VSyntaxLValue {
    SyntaxPtr createAssignment(Parser& parser, SyntaxPtr value) const override;
    ExpressionPtr create() const override;

    std::u16string_view name;
};

/// `left.memberName`
struct VSyntaxOperatorDotMember final : VSyntaxLValue {
    SyntaxPtr createAssignment(Parser& parser, SyntaxPtr value) const override;
    ExpressionPtr create() const override;

    SyntaxPtr left = nullptr;
    std::u16string_view memberName;
};

/// `array[index]`
struct VSyntaxOperatorSubscript final : VSyntaxLValue {
    /// Null, without moving, when no subscript follows.
    static SyntaxPtr parse(Parser& parser, SyntaxPtr array);

    SyntaxPtr createAssignment(Parser& parser, SyntaxPtr value) const override;
    ExpressionPtr create() const override;

    SyntaxPtr array = nullptr;
    SyntaxPtr index = nullptr;
};

/// "[", an expression and "]". Null, without moving, for anything else.
SyntaxPtr parseSubscriptIndex(Parser& parser);

/// What the syntax names when it is a bare name that is taken for a type, or null.
const VBaseClass* typeNamedBy(const VSyntaxExpression& syntax);
/// The same, but no interface. Before a dot, a class hides a variable of its name.
const VClass* classNamedBy(const VSyntaxExpression& syntax);

} // namespace velt
