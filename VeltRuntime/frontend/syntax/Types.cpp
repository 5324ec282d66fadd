/*
 * Parses type names, method reference types, arrays and parameter lists, and later builds model
 * types from them. A type is read from left to right: a name, then any method reference suffixes,
 * then pairs of array brackets, each wrapping what came before. Names are looked up only when
 * building, so an unknown class still parses and shows up as a null from `createType`.
 */
#include "frontend/syntax/Types.h"

#include "model/VNamespace.h"

namespace velt {
namespace {

bool parseParameter(Parser& parser, VSyntaxParameter& parameter, bool nameRequired)
{
    parameter.type = VSyntaxType::parse(parser);
    if (!parameter.type)
        return parser.fail(u"ERROR ENCOUNTERED WHILE PARSING A PARAMETER'S TYPE");
    // The name is taken whenever there is one; `nameRequired` only decides whether its absence is
    // an error.
    if (!parser.acceptIdentifier(parameter.name) && nameRequired)
        return parser.fail(u"MISSING PARAMETER NAME ENCOUNTERED");
    return true;
}

/// No argument has a value to give to a `void` parameter.
TypePtr createParameterType(const VSyntaxParameter& parameter)
{
    return parameter.type->isVoid() ? nullptr : parameter.type->createType();
}

} // namespace

const VSyntaxType* VSyntaxType::parse(Parser& parser)
{
    if (!parser.peek().isTypeName())
        return nullptr;
    // Parameter types come back to this function through the method reference suffix, so nesting
    // in the source becomes nesting of calls here.
    checkNestingDepth(parser.peek().position);
    const VSyntaxType* type = parseName(parser);
    // In `A(B)()(C)()` the first turn makes a reference that returns `A`, and the second makes one
    // that returns that reference.
    while (const VSyntaxType* reference = VSyntaxTypeMethodRef::parse(parser, type))
        type = reference;
    return parseArrayBrackets(parser, type);
}

const VSyntaxType* VSyntaxType::parseName(Parser& parser)
{
    auto& type = parser.make<VSyntaxType>(parser.peek().position);
    type.name = parser.take().text;
    return &type;
}

const VSyntaxType* VSyntaxType::parseArrayBrackets(Parser& parser, const VSyntaxType* type)
{
    // Both brackets must be there before either is taken, so `a[0]` keeps its bracket for a
    // subscript. For `A[][]` the loop runs twice and gives an array of arrays of `A`.
    while (parser.peek().is(u'[') && parser.peek(1).is(u']')) {
        parser.seek(parser.index() + 2);
        type = VSyntaxTypeArray::of(parser, type);
    }
    return type;
}

TypePtr VSyntaxType::createType() const
{
    const VBaseClass* named = findClassBySimpleName(name).found;
    return named ? makeType(named->classId()) : nullptr;
}

const VSyntaxType* VSyntaxTypeArray::of(Parser& parser, const VSyntaxType* elementType)
{
    auto& array = parser.make<VSyntaxTypeArray>(elementType->start);
    array.elementType = elementType;
    return &array;
}

TypePtr VSyntaxTypeArray::createType() const
{
    checkNestingDepth(start);
    TypePtr element = elementType->createType();
    return element ? std::make_unique<VTypeArray>(std::move(element)) : nullptr;
}

const VSyntaxParameterList* VSyntaxParameterList::parse(Parser& parser, bool nameRequired)
{
    // Takes the next token as the opening bracket without checking it, so the caller must have
    // seen a `(` there.
    auto& list = parser.begin<VSyntaxParameterList>();
    if (parser.accept(u')'))
        return &list;
    do {
        if (!parseParameter(parser, list.parameters.emplace_back(), nameRequired))
            return parser.fail(u"ERROR ENCOUNTERED WHILE PARSING A METHOD PARAMETER");
    } while (parser.accept(u','));
    if (!parser.accept(u')'))
        return parser.fail(u"INVALID SYNTAX FOR PARAMETER LIST");
    return &list;
}

std::optional<VParamList> VSyntaxParameterList::createParamList() const
{
    VParamList list;
    for (const VSyntaxParameter& parameter : parameters) {
        TypePtr type = createParameterType(parameter);
        if (!type) {
            // Reports twice on purpose of place: first at the type that failed, then at the list
            // that contains it.
            parameter.type->fail(u"ERROR ENCOUNTERED WHILE TRYING TO CREATE PARAMETER TYPE");
            return fail(u"ERROR ENCOUNTERED WHILE TRYING TO CREATE PARAMETER");
        }
        list.append({std::u16string(parameter.name), std::move(type)});
    }
    return list;
}

const VSyntaxType* VSyntaxTypeMethodRef::parse(Parser& parser, const VSyntaxType* returnType)
{
    const VElement& owner = parser.peek(1);
    const bool hasOwner = owner.isIdentifier() || owner.is(VKeyword::Static);
    // Looks for `(A)(` or `(static)(` without moving. Near the end of the tokens `peek` stays on
    // the last one, so looking ahead is always in range.
    if (!parser.peek().is(u'(') || !hasOwner || !parser.peek(2).is(u')') || !parser.peek(3).is(u'('))
        return nullptr;

    const std::size_t suffix = parser.index();
    // Skips `(`, the owner and `)`, and lands on the second `(`, which the parameter list takes.
    parser.seek(suffix + 3);
    auto& reference = parser.make<VSyntaxTypeMethodRef>(returnType->start);
    reference.returnType = returnType;
    // A `static` owner is stored as the name `void`, so `createType` looks it up like that of a
    // class.
    reference.ownerName = owner.isIdentifier() ? owner.text : u"void";
    reference.parameterTypes = VSyntaxParameterList::parse(parser, false);
    if (reference.parameterTypes)
        return &reference;
    // The parameters didn't fit, so the suffix isn't part of the type. The caller goes on from the
    // first bracket with the type it already has.
    parser.seek(suffix);
    return nullptr;
}

TypePtr VSyntaxTypeMethodRef::createType() const
{
    checkNestingDepth(start);
    TypePtr result = returnType->createType();
    const VBaseClass* owner = findClassBySimpleName(ownerName).found;
    if (!result || !owner)
        return nullptr;
    VTypeList types;
    for (const VSyntaxParameter& parameter : parameterTypes->parameters) {
        TypePtr type = createParameterType(parameter);
        if (!type)
            return nullptr;
        types.add(std::move(type));
    }
    return std::make_unique<VTypeMethodRef>(std::move(result), owner->classId(), std::move(types));
}

} // namespace velt
