// Lets an instruction that names a method name another: one of another class of the program, or of Velt.Lang, which
// the document then references. Small methods such as getters and setters are called by a fast form, which must check
// all that the call checks.
#include "documents/Code.h"
#include "documents/Mutations.h"

#include <functional>
#include <optional>

namespace velt::fuzz {
namespace {

std::string attributeOf(const Element& element, const std::string& name)
{
    const auto found = element.attributes.find(name);
    return found == element.attributes.end() ? "" : found->second;
}

bool isClassElement(const Element& element)
{
    return element.name == "class" || element.name == "interface" || element.name == "primitive";
}

/// A class as a document names it: by its namespaces, its kind and its name.
struct ClassPath {
    std::vector<std::string> namespaces;
    std::string kind;
    std::string name;
    bool operator==(const ClassPath&) const = default;
};

/// The class indexes of one document, which it can be given more of. Adding an element may move others, so what is
/// known of them is read again after each addition.
class ClassIndexes {
public:
    explicit ClassIndexes(Element& document) : document_(document)
    {
        const std::vector<Element*> names = document.all("name");
        own_ = {{}, document.name == "veltClass" ? "class" : "interface", names.empty() ? "" : names[0]->text};
        collectAll();
    }

    const ClassPath& own() const { return own_; }

    /// That of `void` is empty.
    std::optional<ClassPath> pathOf(u64 index) const
    {
        if (index == 0)
            return ClassPath{};
        if (index == 1)
            return own_;
        for (const Known& each : known_) {
            if (each.element->attributes.contains("classId") && fromHex(attributeOf(*each.element, "classId")) == index)
                return each.path;
        }
        return std::nullopt;
    }

    u64 indexOf(const ClassPath& path)
    {
        if (path == ClassPath{})
            return 0;
        if (path == own_)
            return 1;
        u64 next = 2;
        for (const Known& each : known_) {
            if (!each.element->attributes.contains("classId"))
                continue;
            const u64 index = fromHex(attributeOf(*each.element, "classId"));
            if (each.path == path)
                return index;
            next = std::max(next, index + 1);
        }
        referenceOf(path).attributes["classId"] = toHex(next);
        return next;
    }

    /// The element under `references` that holds the members of the class that the code uses. It is added when there
    /// is none. The reference stays valid until the next addition.
    Element& referenceOf(const ClassPath& path)
    {
        for (const Known& each : known_) {
            if (each.path == path && each.isReference)
                return *each.element;
        }
        Element* parent = &references();
        for (const std::string& name : path.namespaces)
            parent = &childNamed(*parent, "namespace", name);
        childNamed(*parent, path.kind, path.name);
        collectAll();
        return referenceOf(path);
    }

private:
    struct Known {
        Element* element;
        ClassPath path;
        bool isReference;
    };

    void collectAll()
    {
        known_.clear();
        for (Element& child : document_.children) {
            if (child.name == "parents" || child.name == "references")
                collect(child, {}, child.name == "references");
        }
    }

    void collect(Element& parent, std::vector<std::string> namespaces, bool isReference)
    {
        for (Element& child : parent.children) {
            if (child.name == "namespace") {
                namespaces.push_back(attributeOf(child, "name"));
                collect(child, namespaces, isReference);
                namespaces.pop_back();
            } else if (isClassElement(child)) {
                known_.push_back({&child, {namespaces, child.name, attributeOf(child, "name")}, isReference});
            }
        }
    }

    Element& references()
    {
        for (Element& child : document_.children) {
            if (child.name == "references")
                return child;
        }
        // The references come after the name, the namespace and the parents.
        auto position = document_.children.begin();
        while (position != document_.children.end() &&
               (position->name == "name" || position->name == "namespace" || position->name == "parents"))
            ++position;
        return *document_.children.insert(position, {"references", {}, {}, {}});
    }

    static Element& childNamed(Element& parent, const std::string& kind, const std::string& name)
    {
        for (Element& child : parent.children) {
            if (child.name == kind && attributeOf(child, "name") == name)
                return child;
        }
        return parent.children.emplace_back(Element{kind, {{"name", name}}, {}, {}});
    }

    Element& document_;
    ClassPath own_;
    std::vector<Known> known_;
};

/// A method that some document declares or uses, as the document that uses it now is to name it, and the class that
/// has it.
struct Declaration {
    Element method;
    ClassPath owner;
};

std::size_t parameterCount(const Element& method)
{
    const auto list = std::ranges::find(method.children, "paramList", &Element::name);
    return list == method.children.end() ? 0 : list->children.size();
}

/// The method without a frame or code, whose classes are named by their paths until it is given to a document.
struct Detached {
    Element method;
    std::vector<std::optional<ClassPath>> classes;
};

Detached detached(const Element& method, const ClassIndexes& indexes)
{
    Detached result{{method.name, method.attributes, {}, {}}, {}};
    result.method.attributes.erase("frameSize");
    result.method.attributes.erase("frameRefs");
    for (const Element& child : method.children) {
        if (child.name == "paramList" || child.name == "returnType")
            result.method.children.push_back(child);
    }
    for (Element* element : result.method.all()) {
        if (element->attributes.contains("classId"))
            result.classes.push_back(indexes.pathOf(fromHex(attributeOf(*element, "classId"))));
    }
    return result;
}

/// Each method that the document declares or uses.
void collectDeclarations(Element& document, std::vector<std::pair<Detached, ClassPath>>& found)
{
    const ClassIndexes indexes(document);
    const std::function<void(const Element&, std::vector<std::string>&)> visit = [&](const Element& parent,
                                                                                     std::vector<std::string>& path) {
        for (const Element& child : parent.children) {
            if (child.name == "method" && isClassElement(parent))
                found.push_back({detached(child, indexes), {path, parent.name, attributeOf(parent, "name")}});
            if (child.name == "namespace")
                path.push_back(attributeOf(child, "name"));
            visit(child, path);
            if (child.name == "namespace")
                path.pop_back();
        }
    };
    std::vector<std::string> path;
    for (const Element& child : document.children) {
        if (child.name == "methods") {
            for (const Element& method : child.children)
                found.push_back({detached(method, indexes), indexes.own()});
        } else if (child.name == "references") {
            visit(child, path);
        }
    }
}

u64 nextMethodIndex(Element& document)
{
    u64 next = 0;
    for (Element* element : document.all("method")) {
        if (element->attributes.contains("methodId"))
            next = std::max(next, fromHex(element->attributes["methodId"]) + 1);
    }
    return next;
}

/// The index by which the document names the method of another class, which it references from now on. Nothing for
/// one that names a class that its document doesn't have.
std::optional<u64> indexIn(Element& document, Detached method, const ClassPath& owner)
{
    ClassIndexes indexes(document);
    if (std::ranges::any_of(method.classes, [](const auto& path) { return !path; }))
        return std::nullopt;
    std::size_t next = 0;
    for (Element* element : method.method.all()) {
        if (element->attributes.contains("classId"))
            element->attributes["classId"] = toHex(indexes.indexOf(*method.classes[next++]));
    }
    const u64 index = nextMethodIndex(document);
    Element& reference = indexes.referenceOf(owner);
    for (const Element& known : reference.children) {
        Element alike = known;
        alike.attributes["methodId"] = attributeOf(method.method, "methodId");
        if (alike.attributes == method.method.attributes && alike.children.size() == method.method.children.size())
            return fromHex(attributeOf(known, "methodId"));
    }
    method.method.attributes["methodId"] = toHex(index);
    reference.children.push_back(std::move(method.method));
    return index;
}

std::size_t argumentCountOf(Element& document, u64 index)
{
    for (Element* method : document.all("method")) {
        if (method->attributes.contains("methodId") && fromHex(method->attributes["methodId"]) == index)
            return parameterCount(*method);
    }
    return 0;
}

/// The forms of a call, by where the receiver is: none, self, or an object below the arguments.
enum class Receiver { None, Self, Object };

Receiver receiverOf(u8 opcode)
{
    switch (opcode) {
    case OP_CALL_STATIC:
    case OP_CALL_NATIVE_STATIC:
    case OP_CALL_NATIVE_STATIC_VOID:
        return Receiver::None;
    case OP_CALL_SELF:
    case OP_CALL_NATIVE_SELF:
    case OP_CALL_NATIVE_SELF_VOID:
        return Receiver::Self;
    default:
        return Receiver::Object;
    }
}

/// Mostly the instruction that calls such a method in the way that the old one was called, or in another way; now and
/// then the old instruction, whatever the method.
u8 callingForm(const Element& callee, const ClassPath& owner, u8 old, Choices& choices)
{
    const std::string usage = attributeOf(callee, "usage");
    if (old == OP_PUSH_METHOD || choices.oneIn(5))
        return old;
    const bool isNative = !owner.namespaces.empty();
    if (usage == "constructor" && old != OP_CALL_SELF && old != OP_CALL_NATIVE_SELF_VOID)
        return isNative ? OP_NEW_NATIVE : OP_NEW;
    const bool hasResult = callee.attributes.contains("classId") ||
                           std::ranges::find(callee.children, "returnType", &Element::name) != callee.children.end();
    Receiver receiver =
        choices.oneIn(3) ? choices.oneOf({Receiver::None, Receiver::Self, Receiver::Object}) : receiverOf(old);
    if (usage == "static")
        receiver = Receiver::None;
    else if (receiver == Receiver::None)
        receiver = receiverOf(old) == Receiver::None ? Receiver::Object : receiverOf(old);
    constexpr u8 bytecode[] = {OP_CALL_STATIC, OP_CALL_SELF, OP_CALL};
    constexpr u8 native[] = {OP_CALL_NATIVE_STATIC, OP_CALL_NATIVE_SELF, OP_CALL_NATIVE};
    constexpr u8 nativeVoid[] = {OP_CALL_NATIVE_STATIC_VOID, OP_CALL_NATIVE_SELF_VOID, OP_CALL_NATIVE_VOID};
    const auto position = static_cast<std::size_t>(receiver);
    return !isNative ? bytecode[position] : hasResult ? native[position] : nativeVoid[position];
}

} // namespace

void mutateCalls(Element& document, Element& bundle, Choices& choices)
{
    // Most methods call nothing, and are passed over. A method is known by its place among those with code, since
    // the references that are added may move it, but add no code.
    const std::vector<Element*> methods = methodsWithCode(document);
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    for (std::size_t method = 0; method < methods.size(); ++method) {
        const Code code = decode(codeOf(*methods[method]));
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (callsByOperand(code[i].opcode))
                calls.emplace_back(method, i);
        }
    }
    if (calls.empty())
        return;
    const auto [method, position] = choices.among(calls);
    Code code = decode(codeOf(*methods[method]));
    Instruction& call = code[position];

    std::vector<std::pair<Detached, ClassPath>> declarations;
    for (Element& each : bundle.children)
        collectDeclarations(each, declarations);
    const ClassPath own = ClassIndexes(document).own();
    // The methods of an interface are reached only through the v-table.
    std::erase_if(declarations, [&](const auto& declaration) {
        return declaration.second == own || declaration.second.kind != "class";
    });
    // Most often one that takes as many arguments as the method that the instruction names now.
    const std::size_t argumentCount = argumentCountOf(document, call.operands[0]);
    std::vector<std::size_t> alike;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        if (parameterCount(declarations[i].first.method) == argumentCount)
            alike.push_back(i);
    }
    if (declarations.empty())
        return;
    const std::size_t chosen =
        !alike.empty() && !choices.oneIn(4) ? choices.among(alike) : choices.below(declarations.size());
    auto& [callee, owner] = declarations[chosen];
    const u8 opcode = callingForm(callee.method, owner, call.opcode, choices);
    const std::optional<u64> index = indexIn(document, std::move(callee), owner);
    if (!index)
        return;
    call.operands[0] = *index;
    call.opcode = opcode;
    codeOf(*methodsWithCode(document)[method]) = encode(code);
}

} // namespace velt::fuzz
