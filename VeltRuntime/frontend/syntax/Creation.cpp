// `new`, and array initializers.

#include "backend/Creation.h"
#include "backend/Variables.h"
#include "frontend/syntax/Access.h"
#include "frontend/syntax/Calls.h"
#include "frontend/syntax/Grammar.h"
#include "frontend/syntax/Types.h"
#include "model/VNamespace.h"

namespace velt {
namespace {

// The argument list comes from the `VSyntaxCall` base. The class is looked up in `create`, not
// while parsing, so the name may belong to a class that stands later in the text.
struct VSyntaxNewObject final : VSyntaxCall {
    static SyntaxPtr parse(Parser& parser)
    {
        auto& creation = parser.begin<VSyntaxNewObject>();
        if (!parser.acceptIdentifier(creation.className))
            return parser.fail(u"MISSING CLASS NAME IDENTIFIER FOR NEW OBJECT EXPRESSION");
        if (!creation.parseArguments(parser))
            return parser.fail(u"ERROR ENCOUNTERED WHILE PARSING ARGUMENTS FOR NEW OBJECT");
        return &creation;
    }

    ExpressionPtr create() const override
    {
        const VBaseClass* named = findClassBySimpleName(className).found;
        const VClass* created = named ? named->asClass() : nullptr;
        // A name that leads to no class ends here, before `checkInstantiable` is given a reference
        // to it.
        if (!created || !VNewObject::checkInstantiable(start, *created))
            return nullptr;
        std::optional<Expressions> nodes = arguments.createExpressions();
        // Failure is the empty optional, not an empty list, so a creation without arguments still
        // reaches `VNewObject::create`.
        return nodes ? VNewObject::create(start, *created, std::move(*nodes)) : fail(u"INVALID ARGUMENTS ENCOUNTERED");
    }

    std::u16string_view className;
};

/// The length belongs to the first pair of brackets: `new int[3][]` makes three elements of the type `int[]`.
struct VSyntaxNewArray final : VSyntaxExpression {
    static SyntaxPtr parse(Parser& parser)
    {
        auto& creation = parser.begin<VSyntaxNewArray>();
        // The refusals in this function add no message of their own, because `parseNew` goes on to
        // try the object form on the same tokens. For `new A(1)` the name `A` is read as an
        // element type, no length follows, and null is returned.
        if (!parser.peek().isIdentifier() && !parser.peek().is(VKeyword::Primitive))
            return nullptr;
        const VSyntaxType* element = VSyntaxType::parseName(parser);
        if (const VSyntaxType* reference = VSyntaxTypeMethodRef::parse(parser, element))
            element = reference;
        creation.length = parseSubscriptIndex(parser);
        if (!creation.length)
            return nullptr;
        // The pair that held the length counts as a dimension too. For `new int[3][]` the element
        // is `int`, the first pair makes it `int[]`, and the empty pair that follows makes the
        // whole type `int[][]`.
        creation.type = VSyntaxType::parseArrayBrackets(parser, VSyntaxTypeArray::of(parser, element));
        return &creation;
    }

    ExpressionPtr create() const override
    {
        TypePtr arrayType = type->createType();
        if (!arrayType)
            return type->fail(u"ERROR ENCOUNTERED WHILE CREATING ARRAY TYPE FROM SYNTAX");
        // The length goes through the same `createIndex` as a subscript does, so what holds for an
        // index holds for a length.
        ExpressionPtr lengthNode = VOperatorSubscript::createIndex(length->start, length->createExpression());
        if (!lengthNode)
            return length->fail(u"ERROR ENCOUNTERED WHILE CREATING THE ARRAY LENGTH EXPRESSION");
        return std::make_unique<VNewArray>(start, std::move(arrayType), std::move(lengthNode));
    }

    const VSyntaxType* type = nullptr;
    SyntaxPtr length = nullptr;
};

// The parse loop puts at least one element into the list before a node is given out.
struct VSyntaxArrayInitializer final : VSyntaxExpression {
    ExpressionPtr create() const override
    {
        auto initializer = std::make_unique<VArrayInitializer>(start);
        for (const SyntaxPtr element : elements) {
            ExpressionPtr node = element->createExpression();
            if (!node)
                return element->fail(u"ERROR ENCOUNTERED WHILE CREATING ARRAY INITIALIZER EXPRESSION");
            // The first refused element ends the building, and the elements after it aren't
            // created.
            if (!initializer->addElement(std::move(node)))
                return nullptr;
        }
        return initializer;
    }

    VSyntaxExpressionList elements;
};

} // namespace

// Both forms begin with `new` and a name, and what follows the name decides. The array form is
// tried first; the parser then goes back to `new` itself, since the object form steps over that
// token again.
SyntaxPtr parseNew(Parser& parser)
{
    const std::size_t start = parser.index();
    if (const SyntaxPtr array = VSyntaxNewArray::parse(parser))
        return array;
    parser.seek(start);
    return VSyntaxNewObject::parse(parser);
}

SyntaxPtr parseArrayInitializer(Parser& parser)
{
    auto& initializer = parser.begin<VSyntaxArrayInitializer>();
    do {
        // An expression must follow each comma, so a trailing comma as in `{1, }` is refused.
        if (!initializer.elements.emplace_back(parseExpression(parser)))
            return parser.fail(u"ERROR ENCOUNTERED WHILE TRYING TO CREATE ARRAY INITIALIZER INNER EXPRESSION");
    } while (parser.accept(u','));
    if (!parser.accept(u'}'))
        return parser.fail(u"MANDATORY CLOSING BRACE PUNCTUATOR '}' MISSING FROM ARRAY INITIALIZER");
    return &initializer;
}

} // namespace velt
