// The members of Velt.Lang as the runtime lists them, so that the generated programs call each of them, also those that
// are added later.
#pragma once

#include <string>
#include <vector>

namespace velt::fuzz {

/// A type as a program writes it, with what a generator needs to make a value of it.
struct LibraryType {
    enum class Kind { Primitive, Class, Interface, Array, MethodReference };

    Kind kind;
    /// The name of a primitive, a class or an interface; the text of an array or method-reference type.
    std::string text;
};

struct LibraryMember {
    enum class Form { Constructor, Static, Instance, Operator };

    std::string owner;
    Form form;
    /// An operator's token, or the name of a method. That of a constructor is its class's.
    std::string name;
    std::vector<LibraryType> parameters;
    /// Empty for `void`.
    std::string result;
};

struct LibraryAttribute {
    std::string owner;
    std::string name;
    std::string type;
    bool isStatic;
};

struct Library {
    std::vector<std::string> classes;
    std::vector<LibraryMember> members;
    std::vector<LibraryAttribute> attributes;
};

/// The public members of the classes of Velt.Lang, read once from a runtime that is started for it.
const Library& coreLibrary();

} // namespace velt::fuzz
