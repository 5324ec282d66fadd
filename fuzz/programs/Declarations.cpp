// The types and members of a program, and its text as a whole.
#include "programs/Generator.h"

namespace velt::fuzz {
namespace {

// Written at the head of each program by source(). They are not put among the types, so they get
// no static and no generated members.
constexpr const char* faultClasses = "class Fault : Exception { public Fault() : Exception(\"fault\") {} }\n"
                                     "class GraveFault : Fault { public GraveFault() {} }\n";

const Type basicTypes[] = {
    {"int", Type::Kind::Signed, 32},      {"long", Type::Kind::Signed, 64},   {"short", Type::Kind::Signed, 16},
    {"sbyte", Type::Kind::Signed, 8},     {"uint", Type::Kind::Unsigned, 32}, {"ulong", Type::Kind::Unsigned, 64},
    {"ushort", Type::Kind::Unsigned, 16}, {"byte", Type::Kind::Unsigned, 8},  {"float", Type::Kind::Floating, 32},
    {"double", Type::Kind::Floating, 64}, {"char", Type::Kind::Char, 16},     {"bool", Type::Kind::Bool},
    {"String", Type::Kind::String}};

// A class writes the result type of its body, which may be narrower than the one that its
// interface declares. Only the owning class says `virtual`, not the subclasses that override. A
// heading may read `public virtual int m2(int p0, String p1)`.
std::string headingOf(const Method& method, const Type& cls)
{
    std::vector<std::string> parameters;
    for (const Type* type : method.parameters)
        parameters.push_back(type->name + ' ' + parameterName(parameters.size()));
    const bool saysVirtual = method.isVirtual && method.owner == &cls && cls.kind == Type::Kind::Class;
    return std::string("public ") + (method.isStatic ? "static " : "") + (saysVirtual ? "virtual " : "") +
           (cls.kind == Type::Kind::Class ? method.bodyResult : method.result)->name + ' ' + method.name + '(' +
           joinedByCommas(parameters) + ')';
}

std::string namesOf(const std::vector<const Type*>& types)
{
    std::vector<std::string> names(types.size());
    std::ranges::transform(types, names.begin(), &Type::name);
    return joinedByCommas(names);
}

// Runs the program in the generator's own model rather than compiling its text, which gives the
// output to expect. There is none when the run takes too long.
std::optional<std::string> outputOf(const Statement& main)
{
    Machine machine;
    Frame frame{machine};
    try {
        main(frame);
    } catch (const TooLong&) {
        return std::nullopt;
    }
    return machine.output;
}

} // namespace

// Headings, the locals of a body and the setters all rely on this naming, with the first parameter
// as `p0`.
std::string parameterName(std::size_t index)
{
    return 'p' + std::to_string(index);
}

std::string joinedByCommas(const std::vector<std::string>& texts)
{
    std::string joined;
    // The separator depends on what is joined so far, so empty texts at the front leave no comma
    // behind.
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : ", ") + text;
    return joined;
}

// A name that is known gives the type already there, so equal array or method types are shared.
// Types are only added, so the count makes each static name unique: the type added after five
// others gets `s5`. Parents, elements and members keep pointers to the types, so adding one must
// not move the others.
const Type& Generator::addType(Type type)
{
    const auto known = std::ranges::find(types_, type.name, &Type::name);
    type.staticName = 's' + std::to_string(types_.size());
    return known != types_.end() ? *known : types_.emplace_back(std::move(type));
}

// The name must belong to a type already added, since the result of the search is not tested.
const Type& Generator::typeNamed(std::string_view name) const
{
    return *std::ranges::find(types_, name, &Type::name);
}

// Gives null while there is no type of the kind, which callers must expect unless the order of
// declarations rules it out.
const Type* Generator::someType(Kind kind)
{
    return pick(types_, [kind](const Type& type) { return type.kind == kind; });
}

// The order matters. Classes choose parents among the types already there, so inheritance has no
// cycles, and methods come before attributes so that an attribute can have the type of a method
// reference.
void Generator::declareTypes()
{
    for (const Type& type : basicTypes)
        addType(type);
    for (std::size_t count = choices_.below(4); count > 0; --count)
        declareClass(Kind::Interface);
    // At least one, since every attribute needs a class as its owner.
    for (std::size_t count = 1 + choices_.below(4); count > 0; --count)
        declareClass(Kind::Class);
    for (std::size_t count = choices_.below(6); count > 0; --count) {
        // Taking the latest type now and then builds nested arrays: after `C2[]` comes `C2[][]`.
        const Type& element = choices_.oneIn(3) ? types_.back() : someType();
        addType({element.name + "[]", Kind::Array, 0, &element});
    }
    for (std::size_t count = choices_.below(7); count > 0; --count)
        declareMethod();
    for (std::size_t count = choices_.below(12); count > 0; --count)
        declareAttribute();
    for (std::size_t i = 0; i < attributes_.size(); ++i)
        declareAccessors(attributes_[i]);
}

void Generator::declareClass(Kind kind)
{
    Type declared{newName(kind == Kind::Class ? "C" : "I"), kind};
    if (kind == Kind::Class && choices_.oneIn(5))
        deriveFromString(declared);
    else if (const Type* parent = someType(Kind::Class); parent && !choices_.oneIn(4))
        declared.parents.push_back(parent);
    for (std::size_t count = choices_.below(3); count > 0; --count) {
        // An interface that the type already has, directly or through a parent, is not named
        // again.
        if (const Type* parent = someType(Kind::Interface); parent && !declared.descendsFrom(*parent))
            declared.parents.push_back(parent);
    }
    addType(std::move(declared));
}

/// Such a class gives its objects their text in its constructor, or leaves them empty.
void Generator::deriveFromString(Type& declared)
{
    declared.parents.push_back(&typeNamed("String"));
    switch (choices_.below(4)) {
    // The text is what the model uses and the call is what the source says, so both must agree in
    // each case. Without a call, or with an empty one, the text stays empty.
    case 0:
        return;
    case 1:
        declared.textCall = "String()";
        return;
    case 2:
        declared.text = someText();
        declared.textCall = "String(\"" + declared.text + "\")";
        return;
    default:
        declared.text = "c";
        declared.textCall = "String('c')";
    }
}

void Generator::declareMethod()
{
    // A null owner makes a static method of the main class. That also happens when an interface is
    // wanted and there is none.
    const Type* owner = choices_.oneIn(3) ? nullptr : someType(choices_.oneOf({Kind::Class, Kind::Interface}));
    const bool isVirtual = owner && (owner->kind == Kind::Interface || !choices_.oneIn(3));
    Method method{newName("m"), owner ? owner : &main_, !owner, isVirtual, &someType(), {}};
    for (std::size_t count = choices_.below(4); count > 0; --count)
        method.parameters.push_back(&someType());
    if (method.owner->kind == Kind::Interface && choices_.oneIn(2)) {
        method.result = someType(Kind::Interface);
        // The body may return any type that descends from the declared interface. A type counts as
        // its own descendant, so there is at least the interface itself.
        method.bodyResult = pick(types_, [&](const Type& type) { return type.descendsFrom(*method.result); });
    }
    // There is no way to write the type of a method that returns an array.
    if (method.owner->kind == Kind::Class && method.result->kind != Kind::Array) {
        // For example `int(C2)(long, String)` for a method of C2, or `int(static)()` for a static
        // one without parameters.
        const std::string name =
            method.result->name + '(' + (owner ? owner->name : "static") + ")(" + namesOf(method.parameters) + ')';
        method.referenceType = &addType({name, Kind::MethodReference});
    }
    methods_.push_back(std::move(method));
}

void Generator::declareAttribute()
{
    Variable attribute{newName("a"), &someType(), someType(Kind::Class)};
    // Only an object can be a child.
    const Kind kind = attribute.type->kind;
    // Relies on the order of the kinds, in which the objects begin with String. The choice between
    // literal and creation in mainBody() relies on it too.
    attribute.isChild = kind >= Kind::String && kind != Kind::MethodReference && choices_.oneIn(3);
    if (attribute.type->kind == Kind::String)
        attribute.text = someText();
    attributes_.push_back(std::move(attribute));
}

/// Their direct calls become the access itself.
void Generator::declareAccessors(const Variable& attribute)
{
    const Type& owner = *attribute.owner;
    const bool isVirtual = choices_.oneIn(4);
    if (choices_.oneIn(2)) {
        Method getter{"get" + attribute.name, &owner, false, isVirtual, attribute.type, {}};
        getter.isAccessor = true;
        // The text and the function beside it must do the same, or the expected output would
        // differ from the real one. The getter leaves by a return, while the setter runs off its
        // end and so gives Flow::Next.
        getter.bodies[&owner] = {"{ return " + attribute.name + "; }\n", [name = attribute.name](Frame& frame) {
                                     frame.result = objectOf(frame.locals["this"]).attributes[name];
                                     return Flow::Return;
                                 }};
        methods_.push_back(std::move(getter));
    }
    if (choices_.oneIn(2)) {
        Method setter{"set" + attribute.name, &owner, false, isVirtual, &voidType, {attribute.type}};
        setter.isAccessor = true;
        setter.bodies[&owner] = {"{ " + attribute.name + " = p0; }\n", [name = attribute.name](Frame& frame) {
                                     objectOf(frame.locals["this"]).attributes[name] = frame.locals["p0"];
                                     return Flow::Next;
                                 }};
        methods_.push_back(std::move(setter));
    }
}

void Generator::defineBodies(Method& method, std::size_t index)
{
    const auto define = [&](const Type& cls) {
        // The index limits which methods the body may call: the first method gets 0 and the fifth
        // gets 4, where the main body gets the number of all methods.
        scope_ = {&method, method.isStatic ? nullptr : &cls, {}, index};
        // The number of locals so far numbers the parameters, so this must come before the
        // statements add locals of their own.
        for (const Type* type : method.parameters)
            scope_.locals.push_back({parameterName(scope_.locals.size()), type});
        method.bodies[&cls] = sequence({declaration(someType()), statement(), statement(), returnStatement()});
    };
    if (!method.isVirtual)
        return method.isAccessor ? void() : define(*method.owner);
    // An accessor keeps its own body, which subclasses may override.
    for (const Type& cls : types_) {
        // A class without a body of its own or an inherited one must get one, and others override
        // at random. Parents stand before their subclasses among the types, so an inherited body
        // is already there when a subclass is reached. Interfaces get none.
        if (cls.kind == Kind::Class && cls.descendsFrom(*method.owner) &&
            (!method.implementer(&cls) || (choices_.oneIn(2) && !(method.isAccessor && &cls == method.owner))))
            define(cls);
    }
}

/// Fills the statics, does what it will, calls every method, and prints the statics. No exception gets out.
Statement Generator::mainBody()
{
    scope_ = {.callableMethods = methods_.size()};
    // Each statement has its own handler, so an exception ends that one alone and the rest still
    // runs.
    const auto guarded = [this](const Statement& body) { return catching(sequence({body}), {&exceptionClass}, false); };
    std::vector<Statement> body;
    for (const Type& type : types_) {
        // A type for which no value can be made keeps the initial value of its static.
        if (const std::optional<Expression> value = type.kind <= Kind::String ? literal(type) : creation(type))
            body.push_back(guarded(evaluating(assignment(staticOf(type), *value))));
    }
    for (std::size_t count = choices_.below(10); count > 0; --count) {
        const Type& type = someType();
        scope_.locals.push_back({newName("v"), &type});
        const Place variable = local(scope_.locals.back().name);
        body.push_back(evaluating(assignment(variable, valueOf(staticOf(type)))));
        // The type in front turns the assignment into a declaration, in the text only. It is not
        // guarded, since the variable would then end with the guarded block, and later statements
        // use it.
        body.back().text = type.name + ' ' + body.back().text;
    }
    for (std::size_t count = choices_.below(8); count > 0; --count)
        body.push_back(guarded(block()));
    for (const Method& method : methods_)
        body.push_back(
            guarded(method.result == &voidType ? evaluating(call(method)) : printing(call(method), *method.result)));
    // Printing what the variables and statics hold at the end makes a wrong value show in the
    // output even if no earlier statement printed it.
    for (const Variable& variable : scope_.locals)
        body.push_back(printing(valueOf(local(variable.name)), *variable.type));
    for (const Type& type : types_)
        body.push_back(printing(valueOf(staticOf(type)), type));
    if (!choices_.oneIn(4))
        body.push_back(libraryCalls());
    return sequence(body);
}

std::string Generator::membersOf(const Type& type) const
{
    std::string text;
    for (const Variable& attribute : attributes_) {
        if (attribute.owner == &type)
            text += std::string("public ") + (attribute.isChild ? "child " : "") + attribute.type->name + ' ' +
                    attribute.name + ";\n";
    }
    for (const Method& method : methods_) {
        // The bodies are kept by class, so an override is written in the subclass although the
        // method belongs to another type. An owner without a body, such as an interface, gets just
        // the declaration.
        if (method.bodies.contains(&type))
            text += headingOf(method, type) + '\n' + method.bodies.at(&type).text;
        else if (method.owner == &type)
            text += headingOf(method, type) + ";\n";
    }
    return text;
}

std::string Generator::source(const Statement& main) const
{
    std::string text = faultClasses;
    std::string statics;
    for (const Type& type : types_) {
        // Every type has a static in the main class, but only classes and interfaces need a
        // declaration of their own. Arrays and method references are written by name alone.
        statics += "public static " + type.name + ' ' + type.staticName + ";\n";
        if (type.kind != Kind::Class && type.kind != Kind::Interface)
            continue;
        text += (type.kind == Kind::Class ? "class " : "interface ") + type.name + (type.parents.empty() ? "" : " : ") +
                namesOf(type.parents) + "\n{\n" + membersOf(type);
        if (type.kind == Kind::Class)
            text += constructorOf(type);
        text += "}\n";
    }
    return text + libraryHelpers() + "class Main\n{\n" + statics + membersOf(main_) +
           "public static void main(String[] args)\n" + main.text + "}\n";
}

/// Each constructor leaves its mark on the static int, after its parent's, and gives the attributes of type `String`
/// their texts.
std::string Generator::constructorOf(const Type& cls) const
{
    // The mark grows by one for each parent, and the factor of 3 makes the order of the
    // constructors count. From 0, with a mark of 5 and one parent, the parent makes it 0 * 3 + 6 =
    // 6 and the class 6 * 3 + 5 = 23. The other order would give 21.
    const std::string parentCall = cls.parentClass() ? cls.parentClass()->name + "(mark + 1)" : cls.textCall;
    const std::string marks = staticOf(typeNamed("int")).text;
    std::string text = "public " + cls.name + "(int mark)" + (parentCall.empty() ? "" : " : " + parentCall) + " { " +
                       marks + " = " + marks + " * 3 + mark;";
    for (const Variable& attribute : attributes_) {
        if (attribute.owner == &cls && attribute.type->kind == Kind::String)
            text += ' ' + attribute.name + " = \"" + attribute.text + "\";";
    }
    return text + " }\n";
}

Program Generator::program()
{
    declareTypes();
    // Built before the methods have their generated bodies, so a call must look up its body when
    // it runs, not when it is made.
    const Statement main = mainBody();
    // Counts down to 0 without going below it, as the index is unsigned. Each method is held by
    // reference meanwhile, so no method may be added here.
    for (std::size_t i = methods_.size(); i-- > 0;)
        defineBodies(methods_[i], i);
    // Both the text and the run need every body, so this comes last.
    return {source(main), outputOf(main), callsLibrary_};
}

Program generateProgram(std::string_view bytes)
{
    return Generator(bytes).program();
}

} // namespace velt::fuzz
