/*
 * Takes a method from its tokens to compiled code in three steps that must run in order. `parse`
 * records modifiers, type, name, parameters and body; `createMethod` hands a descriptor to the
 * owner and keeps a borrowed pointer to it; `generateMethodCode` builds the body's block and
 * compiles it into that descriptor. A constructor is parsed as a method whose return type turns
 * out to be its name, and its body gains a call of the parent's constructor.
 */
#include "frontend/syntax/VSyntaxMethod.h"

#include "velt/Text.h"

#include <limits>

namespace velt {

// Gives up, handing back the start index, while the tokens may still be another member: `int x;`
// has a type and a name but no `(`. Once something is plainly wrong it returns a Failure instead.
Attempt<VSyntaxMethod> VSyntaxMethod::parse(Parser& parser, MethodOwner owner)
{
    const std::size_t start = parser.index();
    auto& method = parser.make<VSyntaxMethod>(parser.peek().position);
    if (!method.readModifiers(parser))
        return Failure();
    method.type = VSyntaxType::parse(parser);
    if (!method.type)
        return parser.giveUp<VSyntaxMethod>(start);
    // Must come before the name is accepted, or `int Foo()` inside `Foo` would pass as an ordinary
    // method.
    if (parser.peek().isIdentifier() && parser.peek().text == owner.name)
        return parser.fail(u"RETURN TYPE SPECIFIED FOR CONSTRUCTOR");
    // For `Foo()` the type parser has already taken `Foo`, so no identifier is left and the
    // constructor reading is tried.
    if (!parser.acceptIdentifier(method.name_) && !method.acceptAsConstructor(parser, owner))
        return parser.giveUp<VSyntaxMethod>(start);
    if (!method.checkUsage(parser, owner))
        return Failure();
    if (!parser.peek().is(u'('))
        return parser.giveUp<VSyntaxMethod>(start);
    if (!method.parseParametersAndBody(parser))
        return Failure();
    return &method;
}

bool VSyntaxMethod::readModifiers(Parser& parser)
{
    constexpr std::pair<VKeyword, VMethodUsage> qualifiers[] = {{VKeyword::Abstract, VMethodUsage::Abstract},
                                                                {VKeyword::Virtual, VMethodUsage::Virtual},
                                                                {VKeyword::Static, VMethodUsage::Static}};
    Modifiers modifiers;
    if (!modifiers.read(parser, {VKeyword::Abstract, VKeyword::Virtual, VKeyword::Static}))
        return false;
    access = modifiers.access();
    for (const auto& [keyword, usage] : qualifiers) {
        // The exchange stores the new usage and yields the old one. For `static virtual`, the
        // second qualifier found finds something other than Instance and fails.
        if (modifiers.has(keyword) && std::exchange(usage_, usage) != VMethodUsage::Instance)
            return parser.fail(u"INVALID MULTIPLE USE OF METHOD QUALIFIER KEYWORDS");
    }
    return true;
}

// What was read as the return type is the constructor's name.
bool VSyntaxMethod::acceptAsConstructor(Parser& parser, MethodOwner owner)
{
    // A qualified constructor such as `static Foo()` is declined. An array type has an empty name
    // and so doesn't match either.
    if (usage_ != VMethodUsage::Instance || type->name != owner.name)
        return false;
    auto& noResult = parser.make<VSyntaxType>(type->start);
    noResult.name = u"void";
    type = &noResult;
    name_ = owner.name;
    usage_ = VMethodUsage::Constructor;
    return true;
}

bool VSyntaxMethod::checkUsage(const Parser& parser, MethodOwner owner)
{
    if (!owner.isClass) {
        if (usage_ == VMethodUsage::Virtual || usage_ == VMethodUsage::Static)
            return parser.fail(u"ONLY ABSTRACT METHODS ARE VALID WITHIN AN INTERFACE");
        // Interface methods are abstract with or without the keyword. This has to precede the
        // access test below, which thereby refuses private interface methods too.
        usage_ = VMethodUsage::Abstract;
    }
    if (access == VAccess::Private && (usage_ == VMethodUsage::Abstract || usage_ == VMethodUsage::Virtual))
        return parser.fail(u"ABSTRACT OR VIRTUAL METHODS CANNOT BE PRIVATE");
    return true;
}

bool VSyntaxMethod::parseParametersAndBody(Parser& parser)
{
    parameters_ = VSyntaxParameterList::parse(parser, true);
    if (!parameters_)
        return parser.fail(u"INVALID PARAMETER LIST ENCOUNTERED");
    // An abstract method ends here with `body_` still null, which later selects the plain
    // descriptor and skips code generation.
    if (usage_ == VMethodUsage::Abstract)
        return parser.accept(u';') || parser.fail(u"MISSING SEMICOLON FOR ABSTRACT METHOD DECLARATION");
    if (usage_ == VMethodUsage::Constructor && parser.peek().is(u':') && !parseParentConstructorCall(parser))
        return parser.fail(u"INVALID PARENT CONSTRUCTOR CALL");
    body_ = VSyntaxBlock::parse(parser);
    return body_ || parser.fail(u"ERROR ENCOUNTERED WHILE PARSING A METHOD'S CODE BLOCK");
}

bool VSyntaxMethod::parseParentConstructorCall(Parser& parser)
{
    auto& call = parser.begin<VSyntaxCallMethod>();
    call.isParentConstructorCall = true;
    parentCall_ = &call;
    if (!parser.acceptIdentifier(call.name))
        return parser.fail(u"MISSING PARENT CLASS CONSTRUCTOR NAME");
    return call.parseArguments(parser) || parser.fail(u"INVALID ARGUMENTS FOR PARENT CLASS CONSTRUCTOR CALL");
}

// Needs a successful `parse`. The types are looked up only now, so they may name classes declared
// after this method.
bool VSyntaxMethod::createMethod(VInterface& owner)
{
    TypePtr returnType = type->createType();
    if (!returnType)
        return type->fail(u"ERROR ENCOUNTERED WHILE TRYING TO CREATE METHOD'S RETURN TYPE");
    std::optional<VParamList> parameters = parameters_->createParamList();
    if (!parameters)
        return fail(u"ERROR ENCOUNTERED WHILE TRYING TO CREATE METHOD'S PARAMETER LIST");

    // The lambda moves the return type and the parameters away, so it can be called only once; the
    // conditional below runs just one of its two calls.
    const auto make = [&]<class Method>(std::type_identity<Method>) -> std::unique_ptr<VMethodAbstract> {
        return std::make_unique<Method>(owner, access, usage_, std::move(returnType), name_, std::move(*parameters));
    };
    auto method = body_ ? make(std::type_identity<VMethodBytecode>()) : make(std::type_identity<VMethodAbstract>());
    // Taken before ownership passes to the owner. The cast gives null for an abstract method.
    method_ = dynamic_cast<VMethodBytecode*>(method.get());
    return owner.addMethod(std::move(method)) || fail(u"FAILED TO ADD A NEW METHOD");
}

bool VSyntaxMethod::generateMethodCode() const
{
    if (!body_)
        return true;
    // The locals and both compile-state values must be in place before the block is created, since
    // expressions are built for the method being compiled.
    VLocalTable locals(*method_);
    const ScopedValue inMethod(compileState.currentCompileMethod, method_);
    const ScopedValue withLocals(compileState.currentLocalScope, &locals);
    const std::unique_ptr<VBlock> block =
        usage_ == VMethodUsage::Constructor ? createConstructorBody() : createBody(*body_);
    if (!block)
        return false;
    // A constructor's type was set to void, so it needs no return instruction.
    if (!method_->type().isVoid() && !block->alwaysReturns())
        return fail(concatStrings(u"ERROR: THE METHOD \"", name_, u"\" IS MISSING A RETURN INSTRUCTION"));
    // The frame is laid out once the block has been created and before its size is tested: 65535
    // is the largest size accepted, 65536 fails.
    locals.layOutFrame();
    if (method_->frameSize > std::numeric_limits<u16>::max())
        return fail(u"THE METHOD'S PARAMETERS AND LOCAL VARIABLES ARE TOO LARGE FOR ITS FRAME");
    return block->compileMethodBody(*method_);
}

std::unique_ptr<VBlock> VSyntaxMethod::createBody(const VSyntaxBlock& body)
{
    std::unique_ptr<VBlock> block = body.createBlock();
    return block ? std::move(block) : body.fail(u"ERROR ENCOUNTERED WHILE CREATING BLOCK EXPRESSION");
}

// A constructor begins with a call of its parent's, without arguments unless the call is written.
std::unique_ptr<VBlock> VSyntaxMethod::createConstructorBody() const
{
    // Lives on the stack, and the statement list below may point to it, so it must outlast
    // `createBody`.
    VSyntaxCallMethod implicitCall;
    implicitCall.start = start;
    // The class being compiled must have a parent here; the pointer is not tested.
    implicitCall.name = compileState.currentCompileClass->parentClass()->name();
    implicitCall.isParentConstructorCall = true;
    // In a class whose parent is `A`, `: B()` is refused even if `B` is a more distant ancestor.
    if (parentCall_ && parentCall_->name != implicitCall.name)
        return fail(u"INVALID NAME DETECTED FOR EXPLICIT PARENT CLASS CONSTRUCTOR CALL");

    // The call goes into a copy of the block, so the parsed body stays as written and a repeated
    // run would not add a second call.
    VSyntaxBlock body = *body_;
    body.statements.insert(body.statements.begin(), parentCall_ ? parentCall_ : &implicitCall);
    return createBody(body);
}

} // namespace velt
