/*
 * Parses statements, blocks and local declarations into syntax nodes, and later builds backend
 * nodes from them. `parseStatement` forgets the remembered operands, reads one clause and takes
 * its semicolon; a block repeats this until its closing brace. Building follows the order of the
 * source, because each declaration adds its variables to the innermost scope, where the statements
 * after it find them.
 */
#include "frontend/syntax/Statements.h"

#include "frontend/syntax/Grammar.h"

#include <unordered_set>

namespace velt {
namespace {

// The initializer is built before its variable exists, so the name means there what it meant before.
bool declareMember(const VSyntaxDeclarationMember& member, const VType& type, VDeclaration& declaration)
{
    VLocalTable& locals = *compileState.currentLocalScope;
    // Only the innermost scope counts, so an inner block may use a name of an outer one again.
    if (locals.isDeclaredInInnermostScope(member.name))
        return false;
    ExpressionPtr initializer = member.initializer ? member.initializer->createPrepared(type) : nullptr;
    if (member.initializer && !initializer)
        return member.initializer->fail(u"INVALID INITIALIZER ENCOUNTERED");
    // In `int a, b` both variables come from one declared type, so each gets a clone of its own.
    declaration.addMember(locals.addLocal(member.name, type.clone()), std::move(initializer));
    return true;
}

} // namespace

SyntaxPtr parseStatement(Parser& parser)
{
    parser.forgetOperands();
    const SyntaxPtr statement = parseClause(parser);
    if (!statement)
        return parser.fail(u"ERROR ENCOUNTERED WHILE PARSING STATEMENT");
    if (statement->needsSemicolon() && !parser.accept(u';'))
        return parser.fail(u"MISSING SEMICOLON AT THE END OF A STATEMENT");
    return statement;
}

const VSyntaxBlock* VSyntaxBlock::parse(Parser& parser)
{
    if (!parser.peek().is(u'{'))
        return nullptr;
    auto& block = parser.begin<VSyntaxBlock>();
    while (!parser.accept(u'}')) {
        // A lone `;` is skipped and adds no statement. A statement that fails is stored as null,
        // but the block is given up at once.
        if (!parser.accept(u';') && !block.statements.emplace_back(parseStatement(parser)))
            return nullptr;
    }
    return &block;
}

std::unique_ptr<VBlock> VSyntaxBlock::createBlock() const
{
    auto block = std::make_unique<VBlock>(start);
    // Open until the function returns, so a variable is visible to the later statements of the
    // block and gone after it.
    const LocalScope scope;
    for (const SyntaxPtr statement : statements) {
        const ErrorReports::Mark mark = ErrorReports::current().mark();
        ExpressionPtr node = statement->createPrepared();
        if (!node)
            return statement->fail(u"ERROR ENCOUNTERED WHILE CREATING BLOCK'S INNER EXPRESSIONS");
        // Once the statement is built, the reports made on the way no longer matter. A failure
        // returns before this line and keeps them.
        ErrorReports::current().withdrawSince(mark);
        block->append(std::move(node));
    }
    return block;
}

Attempt<VSyntaxDeclaration> VSyntaxDeclaration::parse(Parser& parser)
{
    const std::size_t start = parser.index();
    const VSyntaxType* type = VSyntaxType::parse(parser);
    // `a = 5` and `a.b` leave here without a message: `a` reads as a type, but no name follows it.
    if (!type || type->isVoid() || !parser.peek().isIdentifier())
        return parser.giveUp<VSyntaxDeclaration>(start);

    auto& declaration = parser.make<VSyntaxDeclaration>(type->start);
    declaration.type = type;
    std::unordered_set<std::u16string_view> names;
    do {
        VSyntaxDeclarationMember& member = declaration.members.emplace_back();
        if (!parser.acceptIdentifier(member.name))
            return parser.giveUp<VSyntaxDeclaration>(start);
        if (parser.accept(u'=') && !(member.initializer = parseExpression(parser)))
            return parser.fail(u"ENCOUNTERED AN INVALID INITIALIZER FOR A DECLARATION");
        if (!names.insert(member.name).second)
            return parser.fail(u"DUPLICATE NAMES DETECTED WITHIN A SINGLE DECLARATION");
    } while (parser.accept(u','));
    return &declaration;
}

std::unique_ptr<VDeclaration> VSyntaxDeclaration::createDeclaration() const
{
    const TypePtr declared = type->createType();
    if (!declared)
        return type->fail(u"ERROR ENCOUNTERED WHILE CREATING DECLARATION TYPE");
    auto declaration = std::make_unique<VDeclaration>(start);
    for (const VSyntaxDeclarationMember& member : members) {
        if (!declareMember(member, *declared, *declaration))
            return nullptr;
    }
    return declaration;
}

} // namespace velt
