#include "frontend/syntax/Access.h"

#include "backend/MethodReferences.h"
#include "backend/Variables.h"
#include "frontend/syntax/Grammar.h"
#include "model/VNamespace.h"

namespace velt {
namespace {

template <class MethodRefValue>
ExpressionPtr createMethodValue(SourcePosition source, const VClass& owner, std::u16string_view name)
{
    VMethodList methods = owner.findMethodsByName(name);
    return methods.removeConstructors() ? std::make_unique<MethodRefValue>(source, methods) : nullptr;
}

ExpressionPtr createClassMember(SourcePosition source, const VClass& owner, std::u16string_view name)
{
    if (const VAttribute* attribute = owner.findStaticAttribute(name))
        return std::make_unique<VAccessAttrStaticClass>(source, *attribute);
    return createMethodValue<VMethodRefValueClass>(source, owner, name);
}

} // namespace

ExpressionPtr VSyntaxAccessEntity::create() const
{
    ExpressionPtr node = createVariableAccess(start, name);
    if (!node)
        node = createMethodValue<VMethodRefValueLocal>(start, *compileState.currentCompileClass, name);
    return node ? std::move(node) : fail(u"UNABLE TO CREATE EXPRESSION FROM SYNTAX");
}

ExpressionPtr VSyntaxOperatorDotMember::create() const
{
    if (const VClass* owner = classNamedBy(*left)) {
        if (ExpressionPtr member = createClassMember(start, *owner, memberName))
            return member;
    }
    ExpressionPtr object = left->createExpression();
    if (!object)
        return left->fail(u"ERROR ENCOUNTERED WHILE CREATING LEFT OPERAND EXPRESSION");
    ExpressionPtr attribute = VOperatorDotAttrInst::create(start, std::move(object), memberName);
    return attribute ? std::move(attribute) : fail(u"UNABLE TO CREATE DOT OPERATOR EXPRESSION");
}

SyntaxPtr VSyntaxOperatorSubscript::parse(Parser& parser, SyntaxPtr array)
{
    const SyntaxPtr index = parseSubscriptIndex(parser);
    if (!index)
        return nullptr;
    auto& subscript = parser.make<VSyntaxOperatorSubscript>(array->start);
    subscript.array = array;
    subscript.index = index;
    return &subscript;
}

ExpressionPtr VSyntaxOperatorSubscript::create() const
{
    ExpressionPtr arrayNode = array->createExpression();
    if (!arrayNode)
        return array->fail(u"ERROR ENCOUNTERED WHILE CREATING THE LEFT OPERAND EXPRESSION");
    std::optional<VTypeList> elementTypes = VOperatorSubscript::elementTypesOf(*arrayNode);
    if (!elementTypes)
        return array->fail(u"INVALID ARRAY TYPE");
    ExpressionPtr indexNode = VOperatorSubscript::createIndex(index->start, index->createExpression());
    if (!indexNode)
        return index->fail(u"ERROR ENCOUNTERED WHILE CREATING THE SUBSCRIPT EXPRESSION");
    return std::make_unique<VOperatorSubscript>(start, std::move(*elementTypes), std::move(arrayNode),
                                                std::move(indexNode));
}

SyntaxPtr parseSubscriptIndex(Parser& parser)
{
    const std::size_t start = parser.index();
    const SyntaxPtr index = parser.accept(u'[') ? parseExpression(parser) : nullptr;
    if (index && parser.accept(u']'))
        return index;
    parser.seek(start);
    return nullptr;
}

const VBaseClass* typeNamedBy(const VSyntaxExpression& syntax)
{
    const auto* entity = syntax.as<VSyntaxAccessEntity>();
    return entity ? findClassBySimpleName(entity->name).found : nullptr;
}

const VClass* classNamedBy(const VSyntaxExpression& syntax)
{
    const VBaseClass* type = typeNamedBy(syntax);
    return type ? type->asClass() : nullptr;
}

} // namespace velt
