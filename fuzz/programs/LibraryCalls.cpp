// Calls of the members of Velt.Lang, on values at the edges of what each parameter takes: empty and short texts,
// `null`, zero and the extremes of numbers, and objects of every kind, those of the program among them. What the calls
// do is not worked out, so they come at the end of `main`, each in a try statement of its own.
#include "programs/Generator.h"

namespace velt::fuzz {
namespace {

using LibraryKind = LibraryType::Kind;
using Form = LibraryMember::Form;

/// A target of threads, and the method that a reference of the type `Object(static)(Object)` can name.
constexpr const char* runner = "class Runner : IRun\n{\n"
                               "public Object run(Object argument) { return argument; }\n"
                               "public static Object echo(Object argument) { return argument; }\n}\n";

/// The members that wait for something outside the program, the terminal, are left out. Those that wait for a time
/// or for another thread are called only in ways that end soon: `sleep` for a millisecond at most, and `getReturnValue`
/// of a thread that has been started, on a method that returns at once.
bool waitsForever(const LibraryMember& member)
{
    return member.name == "readLine" || member.name == "readChar";
}

/// The class whose limits the primitive has, as `Integer.MAX_VALUE` is an `int`.
const std::string* wrapperOf(const std::string& primitive)
{
    for (const LibraryAttribute& attribute : coreLibrary().attributes) {
        if (attribute.isStatic && attribute.name == "MAX_VALUE" && attribute.type == primitive)
            return &attribute.owner;
    }
    return nullptr;
}

std::string listOf(const std::vector<std::string>& texts)
{
    std::string list;
    for (const std::string& text : texts)
        list += (list.empty() ? "" : ", ") + text;
    return list;
}

} // namespace

Statement Generator::libraryCalls()
{
    callsLibrary_ = true;
    const Library& library = coreLibrary();
    std::string text;
    for (std::size_t count = 1 + choices_.below(8); count > 0; --count) {
        const LibraryMember& member = someMember();
        const std::string use = choices_.oneIn(5)      ? libraryRead(choices_.among(library.attributes))
                                : waitsForever(member) ? ""
                                                       : libraryCall(member);
        text += "try {\n" + use + "}\ncatch (Exception " + newName("e") + ") {}\n";
    }
    return {text, [](Frame&) { return Flow::Next; }};
}

/// The numeric wrappers have most of the members, so a class is chosen first.
const LibraryMember& Generator::someMember()
{
    const Library& library = coreLibrary();
    const std::string& cls = choices_.among(library.classes);
    std::vector<const LibraryMember*> members;
    for (const LibraryMember& member : library.members) {
        if (member.owner == cls)
            members.push_back(&member);
    }
    return members.empty() ? choices_.among(library.members) : *choices_.among(members);
}

/// Each value is put into a local of the parameter's type first, so that the call has just one overload to choose.
std::string Generator::libraryCall(const LibraryMember& member)
{
    std::string declarations;
    std::vector<std::string> arguments;
    for (const LibraryType& parameter : member.parameters) {
        const std::string value =
            member.name == "sleep" ? choices_.oneOf({"0", "1"}) : libraryValue(parameter, 0, declarations);
        arguments.push_back(declaredLocal(parameter.text, value, declarations));
    }
    std::string receiver;
    if (member.form == Form::Instance || member.form == Form::Operator) {
        receiver = declaredLocal(member.owner, libraryValue({LibraryKind::Class, member.owner}, 0, declarations),
                                 declarations);
        if (member.owner == "Thread")
            declarations += receiver + ".start();\n";
    }

    std::string call;
    switch (member.form) {
    case Form::Constructor:
        call = "new " + member.owner + '(' + listOf(arguments) + ')';
        break;
    case Form::Static:
        call = member.owner + '.' + member.name + '(' + listOf(arguments) + ')';
        break;
    case Form::Instance:
        call = receiver + '.' + member.name + '(' + listOf(arguments) + ')';
        break;
    case Form::Operator:
        if (!arguments.empty())
            call = receiver + ' ' + member.name + ' ' + arguments[0];
        else
            call = (member.name.size() == 2 && choices_.oneIn(2)) ? receiver + member.name : member.name + receiver;
        break;
    }
    const std::string result = member.form == Form::Constructor ? "Object" : member.result;
    return declarations + (result.empty() ? call + ";\n" : result + ' ' + newName("v") + " = " + call + ";\n");
}

std::string Generator::libraryRead(const LibraryAttribute& attribute)
{
    std::string declarations;
    const std::string holder =
        attribute.isStatic
            ? attribute.owner
            : declaredLocal(attribute.owner, libraryValue({LibraryKind::Class, attribute.owner}, 0, declarations),
                            declarations);
    return declarations + attribute.type + ' ' + newName("v") + " = " + holder + '.' + attribute.name + ";\n";
}

std::string Generator::declaredLocal(const std::string& type, const std::string& value, std::string& declarations)
{
    const std::string name = newName("v");
    declarations += type + ' ' + name + " = " + value + ";\n";
    return name;
}

std::string Generator::libraryValue(const LibraryType& type, int depth, std::string& declarations)
{
    switch (type.kind) {
    case LibraryKind::Primitive:
        return libraryNumber(type.text);
    case LibraryKind::MethodReference:
        return type.text == "Object(static)(Object)" && !choices_.oneIn(6) ? "Runner.echo" : "null";
    case LibraryKind::Interface:
        return type.text == "IRun" && !choices_.oneIn(6) ? "new Runner()" : "null";
    case LibraryKind::Array: {
        std::string made = "new " + type.text;
        return made.insert(made.find('[') + 1, choices_.oneOf({"0", "1", "3"}));
    }
    case LibraryKind::Class:
        break;
    }
    if (choices_.oneIn(8))
        return "null";
    if (type.text == "String")
        return someTextValue();
    if (type.text == "Object")
        return someObject(depth, declarations);
    if (type.text == "Array")
        return someArray();
    return newLibraryObject(type.text, depth, declarations);
}

/// By one of the constructors of the class, or from a constant, such as the streams.
std::string Generator::newLibraryObject(const std::string& cls, int depth, std::string& declarations)
{
    const Library& library = coreLibrary();
    std::vector<const LibraryMember*> constructors;
    for (const LibraryMember& member : library.members) {
        if (member.owner == cls && member.form == Form::Constructor)
            constructors.push_back(&member);
    }
    if (!constructors.empty() && depth < 2) {
        std::vector<std::string> arguments;
        for (const LibraryType& parameter : choices_.among(constructors)->parameters)
            arguments.push_back(
                declaredLocal(parameter.text, libraryValue(parameter, depth + 1, declarations), declarations));
        return "new " + cls + '(' + listOf(arguments) + ')';
    }
    std::vector<std::string> constants;
    for (const LibraryAttribute& attribute : library.attributes) {
        if (attribute.isStatic && attribute.type == cls)
            constants.push_back(attribute.owner + '.' + attribute.name);
    }
    return constants.empty() ? "null" : choices_.among(constants);
}

/// Empty and short texts, made in all the ways that make a text, and the objects of classes derived from `String`.
std::string Generator::someTextValue()
{
    const Type& string = typeNamed("String");
    const Type* derived =
        pick(types_, [&](const Type& each) { return each.kind == Kind::Class && each.descendsFrom(string); });
    switch (choices_.below(8)) {
    case 0:
        return "new String()";
    case 1:
        return "(\"\" + \"\")";
    case 2:
        return "new String(\"" + someText() + "\")";
    case 3:
        return "new String('c')";
    case 4:
        return "((String) " + staticOf(string).text + ".copy())";
    case 5:
        if (derived)
            return staticOf(*derived).text;
        [[fallthrough]];
    default:
        return '"' + someText() + '"';
    }
}

/// Anything that is an `Object`: texts, plain objects, arrays, those of the program and those of Velt.Lang.
std::string Generator::someObject(int depth, std::string& declarations)
{
    const Library& library = coreLibrary();
    // An interface is no `Object`.
    const Type* object = pick(types_, [](const Type& each) {
        return each.kind == Kind::String || each.kind == Kind::Class || each.kind == Kind::Array;
    });
    switch (choices_.below(6)) {
    case 0:
        return someTextValue();
    case 1:
        return "new Object()";
    case 2:
        return someArray();
    case 3:
        if (object)
            return staticOf(*object).text;
        [[fallthrough]];
    default: {
        const std::string& cls = choices_.among(library.classes);
        return cls == "Object" || depth >= 2 ? "null"
                                             : libraryValue({LibraryKind::Class, cls}, depth + 1, declarations);
    }
    }
}

std::string Generator::someArray()
{
    const Type* array = someType(Kind::Array);
    std::string made = "new " + (array ? array->name : "int[]");
    return made.insert(made.find('[') + 1, choices_.oneOf({"0", "1", "3"}));
}

std::string Generator::libraryNumber(const std::string& primitive)
{
    if (primitive == "bool")
        return choices_.oneOf({"true", "false"});
    if (primitive == "type")
        return "typeof(" + std::string(choices_.oneOf({"int", "String", "Runner", "Main"})) + ')';
    if (primitive == "method")
        return choices_.oneIn(4) ? "null" : "Runner.echo";
    const std::string* wrapper = wrapperOf(primitive);
    if (!wrapper)
        return "0";
    switch (choices_.below(8)) {
    case 0:
        return *wrapper + ".MIN_VALUE";
    case 1:
        return *wrapper + ".MAX_VALUE";
    case 2:
        // A wrapper's division by zero gives an infinity or a NaN, where the primitive's raises an exception.
        if (primitive == "float" || primitive == "double")
            return "(new " + *wrapper + "(" + choices_.oneOf({"0", "1"}) + ") / " + choices_.oneOf({"0", "-1"}) +
                   ").value";
        [[fallthrough]];
    default:
        return literal(typeNamed(primitive)).text;
    }
}

std::string Generator::libraryHelpers() const
{
    return callsLibrary_ ? runner : "";
}

} // namespace velt::fuzz
