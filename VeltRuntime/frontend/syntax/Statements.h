// Blocks and local declarations.
#pragma once

#include "backend/Statements.h"
#include "frontend/syntax/Types.h"

namespace velt {

/// One statement, with its semicolon when it needs one.
SyntaxPtr parseStatement(Parser& parser);

struct VSyntaxBlock final : VSyntaxCompoundStatement {
    /// Null, without a message, when the next token is no "{".
    static const VSyntaxBlock* parse(Parser& parser);

    /// Its statements are built in a scope of their own, and come prepared.
    std::unique_ptr<VBlock> createBlock() const;
    ExpressionPtr create() const override { return createBlock(); }

    VSyntaxExpressionList statements;
};

struct VSyntaxDeclarationMember {
    std::u16string_view name;
    /// May be null.
    SyntaxPtr initializer = nullptr;
};

struct VSyntaxDeclaration final : VSyntaxSimpleStatement {
    static Attempt<VSyntaxDeclaration> parse(Parser& parser);

    /// Adds the variables to the innermost scope.
    std::unique_ptr<VDeclaration> createDeclaration() const;
    ExpressionPtr create() const override { return createDeclaration(); }

    const VSyntaxType* type = nullptr;
    std::vector<VSyntaxDeclarationMember> members;
};

} // namespace velt
