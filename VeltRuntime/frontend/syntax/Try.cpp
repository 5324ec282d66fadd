// The try statement, and `throw`.

#include "backend/VExceptionHandler.h"
#include "frontend/syntax/Grammar.h"
#include "frontend/syntax/Statements.h"

namespace velt {
namespace {

// The parser and the builder refuse a block with the same words.
constexpr std::u16string_view invalidTryBlock = u"INVALID TRY BLOCK FOR EXCEPTION HANDLER";
constexpr std::u16string_view invalidCatchBlock = u"INVALID CATCH BLOCK FOR EXCEPTION HANDLER";
constexpr std::u16string_view invalidFinallyBlock = u"INVALID FINALLY BLOCK FOR EXCEPTION HANDLER";

// The syntax of one `catch`. `parse` fills both fields and must succeed before `addTo` is used,
// which reads them without a check.
struct SyntaxCatchClause {
    /// After the keyword.
    bool parse(Parser& parser)
    {
        if (!parser.accept(u'('))
            return parser.fail(u"MISSING OPENING BRACKET PUNCTUATOR '(' FOR 'CATCH' BLOCK");
        // Uses the ordinary declaration syntax, so `E a, b` and `E e = x` are parsed here and
        // refused by the next two checks. An absent and a failed declaration both arrive as null.
        if (!(declaration = VSyntaxDeclaration::parse(parser).syntax))
            return parser.fail(u"INVALID DECLARATION EXPRESSION FOR 'CATCH' BLOCK");
        if (declaration->members.size() > 1)
            return parser.fail(u"MORE THAN ONE MEMBER DETECTED FOR CATCH BLOCK DECLARATION");
        // `front` is valid because a parsed declaration has at least one member.
        if (declaration->members.front().initializer)
            return parser.fail(u"ILLEGAL MEMBER INITIALIZER DETECTED FOR CATCH BLOCK DECLARATION");
        if (!parser.accept(u')'))
            return parser.fail(u"MISSING CLOSING BRACKET PUNCTUATOR ')' FOR 'CATCH' BLOCK");
        block = VSyntaxBlock::parse(parser);
        return block || parser.fail(invalidCatchBlock);
    }

    // `earlier` holds the clauses before this one, in source order. After a clause for
    // `Exception`, one for a subclass is refused, since the first would already catch it; with the
    // subclass first, both are accepted.
    bool checkCaughtClass(u32 classId, std::span<const CatchClause> earlier) const
    {
        const auto isSame = [&](const CatchClause& clause) { return clause.variable->type->classId() == classId; };
        const auto isAncestor = [&](const CatchClause& clause) {
            return VClassRegistry::isSubclassOf(classId, clause.variable->type->classId());
        };
        // `Exception` itself is compared separately from its subclasses, and both are allowed.
        if (classId != coreClasses::Exception && !VClassRegistry::isSubclassOf(classId, coreClasses::Exception))
            return declaration->fail(u"CATCH BLOCK DECLARATION'S TYPE MUST BE AN 'Exception' TYPE");
        // Tested before the ancestors, so that a repeated class gets its own message.
        if (std::ranges::any_of(earlier, isSame))
            return declaration->fail(u"DUPLICATE CATCH BLOCK DECLARATION TYPE DETECTED");
        if (std::ranges::any_of(earlier, isAncestor))
            return declaration->fail(u"INVALID CHILD CLASS CATCH BLOCK DECLARATION TYPE DETECTED");
        return true;
    }

    bool addTo(std::vector<CatchClause>& clauses) const
    {
        // Each clause has its own scope, so two clauses may both call their variable `e`. It stays
        // open until the block is built, which lets the block use the variable.
        const LocalScope scope;
        const std::unique_ptr<VDeclaration> declared = declaration->createDeclaration();
        if (!declared)
            return declaration->fail(u"INVALID DECLARATION FOR EXCEPTION HANDLER'S CATCH BLOCK");
        const VLocalVariable* variable = declared->members().front().local;
        // The class is known only once the declaration is built. The check has to run before this
        // clause is appended, or the clause would be found as its own duplicate.
        if (!checkCaughtClass(variable->type->classId(), clauses))
            return false;
        // A block that fails leaves a clause with a null block in the list, but `create` then
        // gives up the whole handler.
        return clauses.emplace_back(CatchClause{variable, block->createPrepared()}).block ||
               block->fail(invalidCatchBlock);
    }

    const VSyntaxDeclaration* declaration = nullptr;
    SyntaxPtr block = nullptr;
};

struct VSyntaxExceptionHandler final : VSyntaxCompoundStatement {
    ExpressionPtr create() const override
    {
        // Builds in source order: the guarded block, each `catch`, then `finally`. The clauses
        // must keep that order, because `checkCaughtClass` compares each with those before it.
        ExpressionPtr guarded = tryBlock->createPrepared();
        if (!guarded)
            return tryBlock->fail(invalidTryBlock);
        std::vector<CatchClause> clauses;
        for (const SyntaxCatchClause& clause : catchClauses) {
            if (!clause.addTo(clauses))
                return nullptr;
        }
        // Null is also the normal value when there is no `finally`, so only null together with a
        // `finallyBlock` is a failure.
        ExpressionPtr last = finallyBlock ? finallyBlock->createPrepared() : nullptr;
        if (finallyBlock && !last)
            return finallyBlock->fail(invalidFinallyBlock);
        return std::make_unique<VExceptionHandler>(start, std::move(guarded), std::move(clauses), std::move(last));
    }

    SyntaxPtr tryBlock = nullptr;
    std::vector<SyntaxCatchClause> catchClauses;
    SyntaxPtr finallyBlock = nullptr;
};

struct VSyntaxThrow final : VSyntaxStatement {
    ExpressionPtr create() const override
    {
        // Prepared against the type `Exception`, so a value that can't be prepared for that type
        // makes the statement fail here.
        ExpressionPtr exception = value->createPrepared(VType(coreClasses::Exception));
        if (!exception)
            return value->fail(u"INVALID EXPRESSION FOR 'THROW' STATEMENT ENCOUNTERED");
        return std::make_unique<VThrow>(start, std::move(exception));
    }

    SyntaxPtr value = nullptr;
};

} // namespace

SyntaxPtr parseTry(Parser& parser, bool needsValue)
{
    auto& handler = parser.begin<VSyntaxExceptionHandler>();
    if (needsValue)
        return parser.fail(u"EXCEPTION HANDLER TRY-CATCH BLOCK DOES NOT HAVE A TYPE");
    if (!(handler.tryBlock = VSyntaxBlock::parse(parser)))
        return parser.fail(invalidTryBlock);
    while (parser.accept(VKeyword::Catch)) {
        // The clause is parsed in place, inside the list. It has reported its own failure, so
        // nothing is added here.
        if (!handler.catchClauses.emplace_back().parse(parser))
            return nullptr;
    }
    if (parser.accept(VKeyword::Finally) && !(handler.finallyBlock = VSyntaxBlock::parse(parser)))
        return parser.fail(invalidFinallyBlock);
    // `try {}` alone is refused, while either a `catch` or a `finally` is enough.
    if (handler.catchClauses.empty() && !handler.finallyBlock)
        return parser.fail(u"NO 'CATCH' OR 'FINALLY' BLOCKS DEFINED FOR EXCEPTION HANDLER");
    return &handler;
}

SyntaxPtr parseThrow(Parser& parser, bool needsValue)
{
    auto& statement = parser.begin<VSyntaxThrow>();
    if (needsValue)
        return parser.fail(u"'THROW' STATEMENT DOES NOT HAVE A TYPE");
    if (!(statement.value = parseExpression(parser)))
        return parser.fail(u"INVALID EXPRESSION ENCOUNTERED FOR 'THROW' STATEMENT");
    return &statement;
}

} // namespace velt
