/*
 * Parses `using`, interface and class declarations into nodes and carries those nodes into the
 * class model. `parseDeclarations` collects the nodes in the order of the text, and each `declare`
 * then registers a descriptor or opens a namespace. `resolveAll` works on the descriptors that
 * `declare` has stored, so it must come after it, and `generateCode` needs the members that
 * `resolveAll` creates. A class shares its parsing and its passes with an interface and overrides
 * the steps in which it differs.
 */
#include "frontend/syntax/Declarations.h"

#include "frontend/syntax/VSyntaxMethod.h"
#include "model/VNamespace.h"

#include <functional>
#include <unordered_map>

namespace velt {
namespace {

/// Serves every class of the text, wherever it stands.
struct VSyntaxUsingNamespace final : VSyntaxTopLevel {
    bool declare() override
    {
        VNamespace* opened = resolveNamespacePath(namespaceNames);
        if (!opened)
            return fail(u"THE SPECIFIED 'USING' NAMESPACE DOES NOT EXIST");
        addUsingNamespace(*opened);
        return true;
    }

    std::vector<std::u16string> namespaceNames;
};

// Stands for an interface as it is and for a class as the base. `declare` is the same for both,
// while the descriptor, the member grammar and the resolving steps are virtual. An interface keeps
// the inherited `generateCode`, which compiles nothing.
struct VSyntaxInterface : VSyntaxTopLevel {
    bool parseHeader(Parser& parser);
    /// Gives the member, of whatever kind.
    virtual Attempt<VSyntaxMember> parseMember(Parser& parser) { return parseMethod(parser, false); }
    Attempt<VSyntaxMember> parseMethod(Parser& parser, bool isClass);

    bool declare() final;
    virtual VInterface& createDescriptor() const { return VClassRegistry::createInterface(nullptr, name, false); }
    virtual bool resolveParents();
    virtual bool resolveMembers();

    std::u16string_view name;
    std::vector<std::u16string_view> parentNames;
    std::vector<VSyntaxMethod*> methods;
    // Null until `declare` has succeeded; the resolving steps and `classDescriptor` dereference
    // it.
    VInterface* descriptor = nullptr;
};

struct VSyntaxClass final : VSyntaxInterface {
    Attempt<VSyntaxMember> parseMember(Parser& parser) override;

    VInterface& createDescriptor() const override { return VClassRegistry::createClass(nullptr, name, false); }
    bool resolveParents() override;
    bool resolveMembers() override;
    bool generateCode() const override;

    // `createDescriptor` makes a class here, so the conversion has a class to give once `declare`
    // has succeeded.
    VClass& classDescriptor() const { return *descriptor->asClass(); }

    std::vector<const VSyntaxAttribute*> attributes;
};

bool VSyntaxInterface::parseHeader(Parser& parser)
{
    if (!parser.acceptIdentifier(name))
        return parser.fail(u"MISSING CLASS NAME IDENTIFIER");
    // The separator is a colon for the first parent and a comma from then on. `A : B, C {` takes
    // ":" and B, then "," and C, and stops at the brace. Without a colon the loop doesn't run and
    // the list stays empty.
    for (char16_t separator = u':'; parser.accept(separator); separator = u',') {
        if (!parser.acceptIdentifier(parentNames.emplace_back()))
            return parser.fail(u"MISSING PARENT CLASS IDENTIFIER");
    }
    return parser.accept(u'{') || parser.fail(u"MISSING OPENING BRACE FOR DEFINITION");
}

Attempt<VSyntaxMember> VSyntaxInterface::parseMethod(Parser& parser, bool isClass)
{
    const Attempt<VSyntaxMethod> method = VSyntaxMethod::parse(parser, {name, isClass});
    if (method.failed)
        return parser.fail(u"ERROR ENCOUNTERED WHILE TRYING TO PARSE A METHOD");
    // No method and no failure is a third outcome: the null goes back as an absent member, and
    // `parseDefinition` reports it.
    if (method.syntax)
        methods.push_back(method.syntax);
    return method.syntax;
}

Attempt<VSyntaxMember> VSyntaxClass::parseMember(Parser& parser)
{
    // Attributes and methods begin alike, with modifiers and a type. The attribute is tried first
    // and gives up its tokens when no list of names with a semicolon follows, so `parseMethod`
    // starts at the same place.
    const Attempt<VSyntaxAttribute> attribute = VSyntaxAttribute::parse(parser);
    if (attribute.failed)
        return parser.fail(u"ERROR ENCOUNTERED WHILE TRYING TO PARSE A CLASS ATTRIBUTE");
    if (attribute.isAbsent())
        return parseMethod(parser, true);
    attributes.push_back(attribute.syntax);
    return attribute.syntax;
}

bool VSyntaxInterface::declare()
{
    try {
        // A refused name arrives as an exception and leaves as an ordinary report, so the caller
        // sees a plain false.
        descriptor = &createDescriptor();
    } catch (const VRuntimeException& nameIsTaken) {
        return fail(nameIsTaken.message);
    }
    // Reached only when the descriptor exists, so a refused name adds no entry.
    VClassRegistry::loadedClasses().push_back({descriptor, false});
    return true;
}

bool VSyntaxInterface::resolveParents()
{
    for (const std::u16string_view parentName : parentNames) {
        const ClassLookup parent = findClassBySimpleName(parentName);
        // Ambiguity is tested first, so that it gets its own message whatever `found` holds.
        if (parent.isAmbiguous)
            return fail(u"PARENT INTERFACE/CLASS IS AMBIGUOUS");
        if (!parent.found || !parent.found->asInterface())
            return fail(u"PARENT INTERFACE/CLASS DOES NOT EXIST");
        if (!descriptor->addParent(*parent.found->asInterface()))
            return fail(u"INVALID PARENT INTERFACE/CLASS");
    }
    return true;
}

bool VSyntaxClass::resolveParents()
{
    if (!VSyntaxInterface::resolveParents())
        return false;
    VClass& resolved = classDescriptor();
    // `Object` is the fallback for a class that has no parent class after its list is connected,
    // such as one that names interfaces alone. It must come after the named parents, or it would
    // take the place of the class among them.
    return resolved.parentClass() || resolved.setParentClass(VClassRegistry::classAt(coreClasses::Object)) ||
           fail(u"ERROR ENCOUNTERED SETTING THE PARENT CLASS");
}

bool VSyntaxInterface::resolveMembers()
{
    return std::ranges::all_of(methods, [&](VSyntaxMethod* method) { return method->createMethod(*descriptor); });
}

bool VSyntaxClass::resolveMembers()
{
    const auto create = [&](const VSyntaxAttribute* attribute) {
        return attribute->createAttributes(classDescriptor());
    };
    // Methods are created before attributes, and a failure among the methods leaves the attributes
    // uncreated.
    return VSyntaxInterface::resolveMembers() && std::ranges::all_of(attributes, create);
}

bool VSyntaxClass::generateCode() const
{
    // `generateMethodCode` gets no class as an argument, so the class is put into the shared state
    // before the first body is compiled.
    compileState.currentCompileClass = &classDescriptor();
    return std::ranges::all_of(methods, std::mem_fn(&VSyntaxMethod::generateMethodCode));
}

VSyntaxTopLevel* parseUsingDeclaration(Parser& parser)
{
    auto& declaration = parser.begin<VSyntaxUsingNamespace>();
    do {
        // An empty list shows that the missing name is the first. `using A.B;` gives the names A
        // and B; `using A.;` stops here with A already stored.
        if (!parser.peek().isIdentifier())
            return parser.fail(declaration.namespaceNames.empty() ? u"MISSING FIRST NAMESPACE NAME IDENTIFIER"
                                                                  : u"MISSING NAMESPACE NAME IDENTIFIER");
        declaration.namespaceNames.emplace_back(parser.take().text);
    } while (parser.accept(u'.'));
    if (!parser.accept(u';'))
        return parser.fail(u"MISSING SEMICOLON PUNCTUATOR AT THE END OF A 'USING NAMESPACE' DECLARATION");
    return &declaration;
}

// The common course of classes and interfaces: the virtual `parseMember` chooses the grammar, and
// `noMember` is the message for something that is no member.
VSyntaxTopLevel* parseDefinition(Parser& parser, VSyntaxInterface& declaration, std::u16string_view noMember)
{
    if (!declaration.parseHeader(parser))
        return nullptr;
    while (!parser.accept(u'}')) {
        const Attempt<VSyntaxMember> member = declaration.parseMember(parser);
        // A failed member has been reported where it failed, while an absent one still needs its
        // message. Either ends the loop, so a text that stops before the closing brace doesn't
        // keep it running.
        if (member.failed)
            return nullptr;
        if (member.isAbsent())
            return parser.fail(noMember);
    }
    return &declaration;
}

VSyntaxTopLevel* parseClassDeclaration(Parser& parser)
{
    return parseDefinition(parser, parser.begin<VSyntaxClass>(), u"ERROR ENCOUNTERED WHILE PARSING CLASS MEMBERS");
}

VSyntaxTopLevel* parseInterfaceDeclaration(Parser& parser)
{
    return parseDefinition(parser, parser.begin<VSyntaxInterface>(),
                           u"ERROR ENCOUNTERED WHILE PARSING INTERFACE MEMBERS");
}

VSyntaxTopLevel* parseDeclaration(Parser& parser)
{
    const VElement& token = parser.peek();
    if (token.is(VKeyword::Using))
        return parseUsingDeclaration(parser);
    if (token.is(VKeyword::Class))
        return parseClassDeclaration(parser);
    if (token.is(VKeyword::Interface))
        return parseInterfaceDeclaration(parser);
    // A keyword that opens no declaration gets no message here; `parseDeclarations` reports the
    // null.
    if (!token.is(VElementKind::Keyword))
        Parser::failForKindOfToken();
    return nullptr;
}

/// The classes and interfaces in the order of the text, but each after those that it names as parents. A cycle is cut
/// anywhere, and refused when its last parent is added.
std::vector<VSyntaxInterface*> parentsFirst(const Declarations& declarations)
{
    // Being in this map means not yet visited. The map has no order, so `names` keeps that of the
    // text. If a name occurs twice, `emplace` keeps the first type and the second visit finds
    // nothing.
    std::unordered_map<std::u16string_view, VSyntaxInterface*> unvisited;
    std::vector<std::u16string_view> names;
    for (VSyntaxTopLevel* declaration : declarations) {
        if (auto* type = dynamic_cast<VSyntaxInterface*>(declaration))
            unvisited.emplace(names.emplace_back(type->name), type);
    }

    struct Visit {
        VSyntaxInterface* type;
        std::size_t nextParent;
    };
    // The chain of types whose parents are being visited. It replaces recursion, so a long chain
    // of parents doesn't deepen the call stack.
    std::vector<Visit> path;
    const auto enter = [&](std::u16string_view name) {
        // Taking the entry out lets a type enter the path just once. A name that isn't in the map
        // is passed over: a type from outside this text, one already ordered, or one still on the
        // path, which is how a cycle is cut.
        if (const auto entry = unvisited.extract(name))
            path.push_back({entry.mapped(), 0});
    };
    std::vector<VSyntaxInterface*> ordered;
    for (const std::u16string_view name : names) {
        // With C : B, B : A and A in the text, C enters, then B, then A, and the order becomes A,
        // B, C; the later turns for B and A find nothing. With A : B and B : A, B finds A gone and
        // is ordered before it.
        for (enter(name); !path.empty();) {
            Visit& visit = path.back();
            if (visit.nextParent < visit.type->parentNames.size()) {
                // `enter` may grow `path` and so invalidate `visit`. The index is therefore
                // advanced before the call, and `visit` isn't used after it.
                enter(visit.type->parentNames[visit.nextParent++]);
            } else {
                ordered.push_back(visit.type);
                path.pop_back();
            }
        }
    }
    return ordered;
}

} // namespace

std::optional<Declarations> parseDeclarations(Parser& parser)
{
    Declarations declarations;
    while (!parser.peek().is(VElementKind::End)) {
        // Kept beforehand, because a failed parse may have moved the parser on, and the report
        // should point to the beginning of the declaration. A text without declarations gives an
        // empty list, not a failure.
        const SourcePosition start = parser.peek().position;
        if (!declarations.emplace_back(parseDeclaration(parser)))
            return Parser::fail(u"ERROR ENCOUNTERED WHILE PARSING SOURCE ELEMENT", start);
    }
    return declarations;
}

bool resolveAll(const Declarations& declarations)
{
    const std::vector<VSyntaxInterface*> types = parentsFirst(declarations);
    // `mem_fn` calls through the virtual function, so a class runs its own override. Members are
    // begun only if the parents of all types were connected.
    return std::ranges::all_of(types, std::mem_fn(&VSyntaxInterface::resolveParents)) &&
           std::ranges::all_of(types, std::mem_fn(&VSyntaxInterface::resolveMembers));
}

} // namespace velt
