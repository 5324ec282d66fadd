// Types as they are written, and the parameter lists of methods and of method-reference types.
#pragma once

#include "frontend/syntax/Parser.h"

namespace velt {

/// A class's simple name, and the base of the composite types.
struct VSyntaxType : VSyntaxElement {
    /// Null, without a message and without moving, when no type begins here.
    static const VSyntaxType* parse(Parser& parser);
    /// Takes the next token as a name.
    static const VSyntaxType* parseName(Parser& parser);
    /// Wraps the type in an array for each "[]" that follows.
    static const VSyntaxType* parseArrayBrackets(Parser& parser, const VSyntaxType* type);

    /// Null, without a message, when a class is missing or ambiguous.
    virtual TypePtr createType() const;
    bool isVoid() const { return name == u"void"; }

    /// Empty for a composite type.
    std::u16string_view name;
};

struct VSyntaxTypeArray final : VSyntaxType {
    static const VSyntaxType* of(Parser& parser, const VSyntaxType* elementType);

    TypePtr createType() const override;

    const VSyntaxType* elementType = nullptr;
};

struct VSyntaxParameter {
    const VSyntaxType* type = nullptr;
    std::u16string_view name;
};

struct VSyntaxParameterList final : VSyntaxElement {
    /// From the "(" to the ")".
    static const VSyntaxParameterList* parse(Parser& parser, bool nameRequired);

    std::optional<VParamList> createParamList() const;

    std::vector<VSyntaxParameter> parameters;
};

/// `Result(Owner)(Parameters)`
struct VSyntaxTypeMethodRef final : VSyntaxType {
    /// Null, without moving, when no such suffix follows the type.
    static const VSyntaxType* parse(Parser& parser, const VSyntaxType* returnType);

    TypePtr createType() const override;

    const VSyntaxType* returnType = nullptr;
    /// "void" for a static method.
    std::u16string_view ownerName;
    const VSyntaxParameterList* parameterTypes = nullptr;
};

} // namespace velt
