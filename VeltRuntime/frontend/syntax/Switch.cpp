// The switch statement and its sections.

#include "backend/VSwitch.h"
#include "backend/Variables.h"
#include "frontend/syntax/Access.h"
#include "frontend/syntax/Grammar.h"
#include "frontend/syntax/Literals.h"
#include "frontend/syntax/Statements.h"

namespace velt {
namespace {

struct VSyntaxCaseBase : VSyntaxCompoundStatement {
    bool parseStatements(Parser& parser)
    {
        // Stops in front of the token that ends the section and doesn't take it, since
        // `parseSections` has to see it. A section without statements is allowed.
        while (!parser.peek().is(u'}') && !parser.peek().is(VKeyword::Case) && !parser.peek().is(VKeyword::Default)) {
            if (!parser.accept(u';') && !statements.emplace_back(parseStatement(parser)))
                return false;
        }
        return true;
    }

    /// Each is prepared as a block's statement is, so that one that fails is reported at its own place. Resolved only
    /// later, through its section, it would fail without a word.
    std::optional<Expressions> createStatements() const
    {
        // An empty list is a valid result, as for `case 1:` with nothing after it. That is why
        // failure is a missing optional and not an empty list.
        Expressions nodes;
        for (const SyntaxPtr statement : statements) {
            const ErrorReports::Mark mark = ErrorReports::current().mark();
            if (!nodes.emplace_back(statement->createPrepared()))
                return statement->fail(
                    u"ERROR ENCOUNTERED WHILE CREATING CONTAINED EXPRESSION FOR 'CASE / DEFAULT' STATEMENT");
            ErrorReports::current().withdrawSince(mark);
        }
        return nodes;
    }

    VSyntaxExpressionList statements;
};

SyntaxPtr parseLabel(Parser& parser)
{
    // A minus sign becomes part of the literal after it, but a label has none.
    const bool isSigned = parser.peek().is(u'-');
    // Reads a whole expression and judges its form afterwards, so a label such as `1 + 2` is
    // parsed first and then refused by the test below.
    const SyntaxPtr label = parseExpression(parser);
    if (!label)
        return parser.fail(u"ERROR ENCOUNTERED WHILE TRYING TO CREATE CONSTANT SYNTAX EXPRESSION");
    // Only the form can be judged while parsing: an integer, a string or something like `A.B`.
    // Whether `A.B` is a constant of a class is left to `createLabel`.
    if (isSigned || !(label->as<VSyntaxLiteralExpInteger>() || label->as<VSyntaxLiteralExpString>() ||
                      label->as<VSyntaxOperatorDotMember>()))
        return parser.fail(u"CASE STATEMENT'S CONSTANT EXPRESSION HAS UNRECOGNIZED TYPE");
    // Takes the colon as well, so the parser stands at the next `case` or at the first statement
    // of the section.
    return parser.accept(u':') ? label : parser.fail(u"MISSING COLON ':' WITHIN 'CASE' STATEMENT");
}

ExpressionPtr createLabel(const VSyntaxExpression& label)
{
    ExpressionPtr node = label.createExpression();
    if (!node)
        return label.fail(u"ERROR ENCOUNTERED WHILE CREATING CASE STATEMENT'S CONSTANT EXPRESSION");
    // A literal is constant by itself and needs none of the checks that follow.
    if (label.as<VSyntaxLiteralExp>())
        return node;
    // `A.B` has the same syntax whether `A` is a class or a variable. Only the built node tells
    // them apart, and a label must be a static attribute reached through its class.
    if (!dynamic_cast<const VAccessAttrStaticClass*>(node.get()))
        return label.fail(u"CASE STATEMENT'S CONSTANT EXPRESSION HAS AN INVALID TYPE");
    if (node->chosenType().constKind() != VConstKind::ConstC)
        return label.fail(u"CASE STATEMENT'S CONSTANT EXPRESSION MUST BE A COMPILE TIME CONSTANT");
    return node;
}

/// Labels that follow one another make one section.
struct VSyntaxCase final : VSyntaxCaseBase {
    static SyntaxPtr parse(Parser& parser)
    {
        // Made from the next token without taking it, because the loop takes each `case` itself,
        // the first one included.
        auto& section = parser.make<VSyntaxCase>(parser.peek().position);
        // For `case 1: case 2: f();` the loop runs twice, and one section holds two labels and one
        // statement. In `case 1: f(); case 2:` the second `case` ends the statements, so it begins
        // a section of its own.
        while (parser.accept(VKeyword::Case)) {
            if (!section.labels.emplace_back(parseLabel(parser)))
                return nullptr;
        }
        if (!section.parseStatements(parser))
            return parser.fail(u"INVALID EXPRESSION WITHIN 'CASE' STATEMENT");
        return &section;
    }

    ExpressionPtr create() const override
    {
        Expressions constants;
        for (const SyntaxPtr label : labels) {
            if (!constants.emplace_back(createLabel(*label)))
                return nullptr;
        }
        // The labels are built before the statements, so a bad label is reported without building
        // the body.
        std::optional<Expressions> nodes = createStatements();
        if (!nodes)
            return fail(u"ERROR ENCOUNTERED WHILE CREATING CONTAINED EXPRESSIONS FOR 'CASE' STATEMENT");
        return std::make_unique<VCase>(start, std::move(*nodes), std::move(constants));
    }

    VSyntaxExpressionList labels;
};

struct VSyntaxDefault final : VSyntaxCaseBase {
    static SyntaxPtr parse(Parser& parser)
    {
        // Takes the `default` keyword, which `parseSection` has only looked at.
        auto& section = parser.begin<VSyntaxDefault>();
        if (!parser.accept(u':'))
            return parser.fail(u"MISSING COLON ':' WITHIN 'DEFAULT' STATEMENT");
        if (!section.parseStatements(parser))
            return parser.fail(u"INVALID EXPRESSION WITHIN 'DEFAULT' STATEMENT");
        return &section;
    }

    ExpressionPtr create() const override
    {
        std::optional<Expressions> nodes = createStatements();
        if (!nodes)
            return fail(u"ERROR ENCOUNTERED WHILE CREATING CONTAINED EXPRESSIONS FOR 'DEFAULT' STATEMENT");
        return std::make_unique<VDefault>(start, std::move(*nodes));
    }
};

SyntaxPtr parseSection(Parser& parser)
{
    SyntaxPtr section = nullptr;
    if (parser.peek().is(VKeyword::Case))
        section = VSyntaxCase::parse(parser);
    else if (parser.peek().is(VKeyword::Default))
        section = VSyntaxDefault::parse(parser);
    // Null stands both for a section that failed and for a token that begins none, such as a
    // statement placed before the first `case`.
    return section ? section : parser.fail(u"UNABLE TO CREATE 'CASE' OR 'DEFAULT' STATEMENT");
}

/// All sections share one scope.
struct VSyntaxSwitch final : VSyntaxCompoundStatement {
    static constexpr std::u16string_view invalidControl = u"INVALID 'CONTROL' EXPRESSION WITHIN 'SWITCH' STATEMENT";

    // Expects the opening brace to be taken. A closing brace right after it gives a switch without
    // sections, which is accepted.
    bool parseSections(Parser& parser)
    {
        bool hasDefault = false;
        while (!parser.accept(u'}')) {
            const SyntaxPtr section = sections.emplace_back(parseSection(parser));
            if (!section)
                return parser.fail(u"INVALID 'CASE' / 'DEFAULT' EXPRESSION WITHIN 'SWITCH' STATEMENT");
            // `std::exchange` gives the old value while it sets the new one: false for the first
            // `default`, true for a second, which is refused. A `case` never gets as far as the
            // exchange, so `default` may stand anywhere among the sections.
            if (section->as<VSyntaxDefault>() && std::exchange(hasDefault, true))
                return parser.fail(u"MORE THAN ONE 'DEFAULT' EXPRESSION ENCOUNTERED WITHIN 'SWITCH' STATEMENT");
        }
        return true;
    }

    ExpressionPtr create() const override
    {
        // Built before the scope is opened and the depth is raised, so the control expression
        // belongs to what surrounds the switch.
        ExpressionPtr value = control->createPrepared();
        if (!value)
            return control->fail(invalidControl);
        if (!VSwitch::isControlType(value->chosenType()))
            return control->fail(u"SWITCH CONTROL EXPRESSION MUST BE A PRIMITIVE INTEGRAL OR STRING");

        // A variable declared in one section is visible in the sections after it, and declaring
        // its name again in one of them is refused by `declareMember`.
        const LocalScope scope;
        // The depth goes from 0 to 1 for the sections of an outer switch, and to 2 for those of a
        // switch inside it.
        const ScopedValue inSwitch(compileState.switchDepth, compileState.switchDepth + 1);
        Expressions nodes;
        for (const SyntaxPtr section : sections) {
            if (!nodes.emplace_back(section->createPrepared(value->chosenType())))
                return section->fail(u"INVALID CASE / DEFAULT EXPRESSION WITHIN 'SWITCH' STATEMENT");
        }
        // `value` may be moved only now, because the loop reads its type for each section.
        return std::make_unique<VSwitch>(start, std::move(value), std::move(nodes));
    }

    SyntaxPtr control = nullptr;
    VSyntaxExpressionList sections;
};

} // namespace

SyntaxPtr parseSwitch(Parser& parser, bool needsValue)
{
    // The keyword is taken before `needsValue` is looked at, so that refusal is reported at the
    // token after `switch`.
    auto& statement = parser.begin<VSyntaxSwitch>();
    if (needsValue)
        return parser.fail(u"SWITCH STATEMENT DOES NOT HAVE A TYPE");
    if (!parser.accept(u'('))
        return parser.fail(u"MISSING OPENING BRACKET PUNCTUATOR '(' WITHIN 'SWITCH' STATEMENT");
    if (!(statement.control = parseExpression(parser)))
        return parser.fail(VSyntaxSwitch::invalidControl);
    if (!parser.accept(u')'))
        return parser.fail(u"MISSING CLOSING BRACKET ')' WITHIN 'SWITCH' STATEMENT");
    if (!parser.accept(u'{'))
        return parser.fail(u"MISSING OPENING BRACE '{' WITHIN 'SWITCH' STATEMENT");
    return statement.parseSections(parser) ? &statement : nullptr;
}

} // namespace velt
