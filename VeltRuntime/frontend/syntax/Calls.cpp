#include "frontend/syntax/Calls.h"

#include "backend/Calls.h"
#include "backend/MethodReferences.h"
#include "backend/Variables.h"
#include "frontend/syntax/Access.h"
#include "frontend/syntax/Grammar.h"
#include "velt/Text.h"

namespace velt {
namespace {

template <class Call>
ExpressionPtr tryReferenceCall(SourcePosition source, ExpressionPtr& target, Expressions& arguments)
{
    std::optional<VTypeList> types = Call::callableTypes(*target);
    if (!types || !keepAcceptingArguments(*types, arguments))
        return nullptr;
    return std::make_unique<Call>(source, std::move(target), std::move(*types), std::move(arguments));
}

ExpressionPtr createReferenceCall(SourcePosition source, ExpressionPtr target, Expressions& arguments)
{
    ExpressionPtr call = tryReferenceCall<VMethodRefCallStatic>(source, target, arguments);
    return call ? std::move(call) : tryReferenceCall<VMethodRefCallLocalInst>(source, target, arguments);
}

bool isLibraryMethod(const VMethodAbstract* method)
{
    return method->getImplementationType() != VMethodImplementation::Bytecode;
}

} // namespace

SyntaxPtr VSyntaxCall::parseArguments(Parser& parser)
{
    std::optional<VSyntaxExpressionList> list =
        parser.accept(u'(') ? VSyntaxExpressionList::parse(parser) : std::nullopt;
    if (!list)
        return nullptr;
    arguments = std::move(*list);
    return this;
}

ExpressionPtr VSyntaxCallMethod::create() const
{
    if (std::optional<Expressions> nodes = arguments.createExpressions()) {
        using Self = VSyntaxCallMethod;
        for (const auto attempt : {&Self::callOnSelf, &Self::callStatic, &Self::callVariable}) {
            if (ExpressionPtr call = (this->*attempt)(*nodes))
                return call;
        }
    }
    return fail(u"ERROR ENCOUNTERED WHILE TRYING TO CREATE METHOD CALL EXPRESSION");
}

ExpressionPtr VSyntaxCallMethod::callOnSelf(Expressions& nodes) const
{
    if (compileState.currentCompileMethod->isStatic())
        return nullptr;
    VMethodList methods = compileState.currentCompileClass->findCallCandidates(name, callArgumentsOf(nodes));
    if (methods.empty())
        return nullptr;
    if (isParentConstructorCall)
        methods.keepConstructors();
    else
        methods.removeConstructors();
    return std::make_unique<VCallMethodLocalInst>(start, methods, std::move(nodes));
}

ExpressionPtr VSyntaxCallMethod::callStatic(Expressions& nodes) const
{
    const VMethodList methods = compileState.currentCompileClass->findStaticMethods(name, callArgumentsOf(nodes));
    if (methods.empty())
        return nullptr;
    if (std::any_of(methods.begin(), methods.end(), isLibraryMethod))
        return fail(u"LOCAL CALL TO LIBRARY METHOD DETECTED");
    return std::make_unique<VCallMethodLocalStatic>(start, methods, std::move(nodes));
}

ExpressionPtr VSyntaxCallMethod::callVariable(Expressions& nodes) const
{
    ExpressionPtr variable = createVariableAccess(start, name);
    return variable ? createReferenceCall(start, std::move(variable), nodes) : nullptr;
}

SyntaxPtr VSyntaxMethodRefCall::parse(Parser& parser, SyntaxPtr target)
{
    auto& call = parser.make<VSyntaxMethodRefCall>(target->start);
    call.target = target;
    return call.parseArguments(parser);
}

ExpressionPtr VSyntaxMethodRefCall::create() const
{
    ExpressionPtr reference = target->createExpression();
    const bool isMethod = reference && reference->candidateTypes().containsClass(coreClasses::methodId);
    std::optional<Expressions> nodes = isMethod ? arguments.createExpressions() : std::nullopt;
    ExpressionPtr call = nodes ? createReferenceCall(start, std::move(reference), *nodes) : nullptr;
    return call ? std::move(call)
                : fail(u"ERROR ENCOUNTERED WHILE TRYING TO CREATE A METHOD REFERENCE CALL EXPRESSION");
}

SyntaxPtr VSyntaxOperatorDotCall::parse(Parser& parser, SyntaxPtr left)
{
    if (!parser.peek().isIdentifier() || !parser.peek(1).is(u'('))
        return nullptr;
    auto& call = parser.make<VSyntaxOperatorDotCall>(left->start);
    call.left = left;
    call.name = parser.take().text;
    return call.parseArguments(parser);
}

ExpressionPtr VSyntaxOperatorDotCall::create() const
{
    const VClass* owner = classNamedBy(*left);
    ExpressionPtr call = owner ? callOnClass(*owner) : callOnObject([&] { return arguments.createExpressions(); });
    return call ? std::move(call) : fail(u"UNABLE TO CREATE EXPRESSION FROM SYNTAX");
}

ExpressionPtr VSyntaxOperatorDotCall::callOnClass(const VClass& owner) const
{
    std::optional<Expressions> nodes = arguments.createExpressions();
    if (nodes) {
        const VMethodList methods = owner.findStaticMethods(name, callArgumentsOf(*nodes));
        if (!methods.empty())
            return std::make_unique<VCallMethodClassStatic>(start, methods, std::move(*nodes));
        fail(concatStrings(u"\"", name, u"\" METHOD NOT FOUND"));
    }
    // The name may also be a variable's.
    return callOnObject([&] { return std::move(nodes); });
}

template <class ArgumentSource>
ExpressionPtr VSyntaxOperatorDotCall::callOnObject(ArgumentSource createArguments) const
{
    ExpressionPtr object = left->createExpression();
    if (!object)
        return fail(u"ERROR ENCOUNTERED WHILE CREATING LEFT OPERAND EXPRESSION");
    std::optional<Expressions> nodes = createArguments();
    if (!nodes)
        return fail(u"ERROR ENCOUNTERED WHILE CREATING ARGUMENTS");
    return VOperatorDotCallInst::create(start, std::move(object), name, std::move(*nodes));
}

SyntaxPtr VSyntaxOperatorDotCallRefInst::parse(Parser& parser, SyntaxPtr left)
{
    if (!parser.accept(u'('))
        return nullptr;
    auto& call = parser.make<VSyntaxOperatorDotCallRefInst>(left->start);
    call.left = left;
    call.reference = parseExpression(parser);
    return call.reference && parser.accept(u')') ? call.parseArguments(parser) : nullptr;
}

ExpressionPtr VSyntaxOperatorDotCallRefInst::create() const
{
    constexpr std::u16string_view badReference = u"ERROR ENCOUNTERED WHILE CREATING THE METHOD REFERENCE EXPRESSION";
    ExpressionPtr object = left->createExpression();
    if (!object)
        return fail(u"ERROR ENCOUNTERED WHILE CREATING THE LEFT OPERAND EXPRESSION");
    ExpressionPtr method = reference->createExpression();
    if (!method)
        return reference->fail(badReference);

    std::optional<VTypeList> types = VOperatorDotCallRefInst::callableTypes(*object, *method);
    std::optional<Expressions> nodes = types ? arguments.createExpressions() : std::nullopt;
    if (!nodes || !keepAcceptingArguments(*types, *nodes))
        return fail(badReference);
    return std::make_unique<VOperatorDotCallRefInst>(start, std::move(object), std::move(method), std::move(*types),
                                                     std::move(*nodes));
}

} // namespace velt
