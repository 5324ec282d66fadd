// What a generated program means. Each piece of its text is made together with a function that does what that piece
// must do, so the expected output owes nothing to the compiler, the verifier or the interpreter.
#pragma once

#include "velt/Basics.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velt::fuzz {

struct Method;
struct Object;

struct Type {
    enum class Kind { Signed, Unsigned, Floating, Char, Bool, String, Class, Interface, Array, MethodReference, Void };

    bool isInteger() const { return kind <= Kind::Unsigned; }
    bool isArithmetic() const { return kind <= Kind::Floating; }
    bool isNumber() const { return kind <= Kind::Char; }
    bool descendsFrom(const Type& other) const
    {
        return this == &other ||
               std::ranges::any_of(parents, [&](auto* parent) { return parent->descendsFrom(other); });
    }
    const Type* parentClass() const
    {
        return parents.empty() || parents[0]->kind != Kind::Class ? nullptr : parents[0];
    }
    /// The text of an object of a class that derives from `String`, which the constructors give it.
    const std::string& givenText() const { return parentClass() ? parentClass()->givenText() : text; }

    std::string name;
    Kind kind;
    unsigned bits = 0;
    const Type* element = nullptr;
    std::vector<const Type*> parents{};
    /// The name of the static attribute that a program has of each type.
    std::string staticName{};
    /// For a class whose parent is `String`: how its constructor calls that of `String`, and the text that it gives.
    std::string textCall{};
    std::string text{};
};

/// It uses one member at most, and all zeros are the value with which a variable of any type starts.
struct Value {
    /// Extended to 64 bits as its type's sign demands.
    u64 integer = 0;
    double real = 0;
    Object* object = nullptr;
    const Method* method = nullptr;
};

using Variables = std::map<std::string, Value>;

struct Object {
    const Type* type;
    Variables attributes{};
    std::vector<Value> elements{};
    std::string text{};
};

/// Thrown for an exception of the program.
struct Thrown {
    const Type* type;
};

/// Thrown for a program that does too much to be worth running.
struct TooLong {};

struct Machine {
    void charge(std::size_t work)
    {
        if ((workDone += work) > 20'000)
            throw TooLong{};
    }
    Value make(Object object)
    {
        charge(1 + object.elements.size() + object.text.size() / 8);
        return {.object = &heap.emplace_back(std::move(object))};
    }

    Variables statics;
    std::deque<Object> heap;
    std::string output;
    std::size_t workDone = 0;
};

struct Frame {
    Machine& machine;
    std::size_t depth = 0;
    Variables locals{};
    Value result{};
};

template <class Result>
struct Piece {
    Result operator()(Frame& frame) const { return meaning(frame); }

    std::string text;
    std::function<Result(Frame&)> meaning;
};

enum class Flow { Next, Break, Continue, Return };

using Expression = Piece<Value>;
using Place = Piece<Value&>;
using Statement = Piece<Flow>;

struct Method {
    /// The class that has the body which an object of this class runs. Null when it has none.
    const Type* implementer(const Type* cls) const
    {
        return !cls || bodies.contains(cls) ? cls : implementer(cls->parentClass());
    }

    std::string name;
    const Type* owner;
    bool isStatic;
    bool isVirtual;
    const Type* result;
    std::vector<const Type*> parameters;
    /// What the bodies return. For a method of an interface it may be a subtype of the result.
    const Type* bodyResult = result;
    const Type* referenceType = nullptr;
    std::map<const Type*, Statement> bodies{};
    /// A getter or a setter, whose body in its owner is made with it.
    bool isAccessor = false;
};

inline const Type voidType{"void", Type::Kind::Void};
inline const Type exceptionClass{"Exception", Type::Kind::Class};
inline const Type nullReference{"ExceptionNullReference", Type::Kind::Class, 0, nullptr, {&exceptionClass}};
inline const Type indexOutOfRange{"ExceptionIndexOutOfRange", Type::Kind::Class, 0, nullptr, {&exceptionClass}};
inline const Type divideByZero{"ExceptionDivideByZero", Type::Kind::Class, 0, nullptr, {&exceptionClass}};
inline const Type fault{"Fault", Type::Kind::Class, 0, nullptr, {&exceptionClass}};
inline const Type graveFault{"GraveFault", Type::Kind::Class, 0, nullptr, {&fault}};

inline Object& objectOf(Value reference)
{
    return reference.object ? *reference.object : throw Thrown{&nullReference};
}

} // namespace velt::fuzz
