// The grammar of generated programs. They have a class `Main`, which holds the static members, and a few classes and
// interfaces. A method calls by name only those that were declared before it, and every loop counts its passes.
#pragma once

#include "Choices.h"
#include "programs/Library.h"
#include "programs/Numbers.h"
#include "programs/Program.h"

namespace velt::fuzz {

class Generator {
public:
    explicit Generator(std::string_view bytes) : choices_(std::string(bytes)) {}

    Program program();

private:
    using Kind = Type::Kind;
    using Expressions = std::vector<Expression>;

    struct Variable {
        std::string name;
        const Type* type;
        /// The class of an attribute.
        const Type* owner = nullptr;
        /// A loop's counter can only be read.
        bool isCounter = false;
        /// An attribute that `copy()` copies with its object.
        bool isChild = false;
        /// What the constructors put into an attribute of type `String`, which is thus never null.
        std::string text{};
    };

    /// What the code that is being made may use.
    struct Scope {
        const Method* method = nullptr;
        const Type* self = nullptr;
        std::vector<Variable> locals{};
        std::size_t callableMethods = 0;
        bool mayBreak = false;
        bool mayContinue = false;
        int depth = 0;
    };

    /// Counts one level of nesting, and forgets the locals that are declared within it.
    class Nested {
    public:
        explicit Nested(Scope& scope) : scope_(scope), outer_(scope) { ++scope.depth; }
        ~Nested() { scope_ = outer_; }

    private:
        Scope& scope_;
        Scope outer_;
    };

    /// One of the items that are wanted, or null when none is.
    template <class List, class Wanted>
    const typename List::value_type* pick(const List& list, Wanted isWanted)
    {
        std::vector<const typename List::value_type*> wanted;
        for (const auto& item : list) {
            if (isWanted(item))
                wanted.push_back(&item);
        }
        return wanted.empty() ? nullptr : choices_.among(wanted);
    }

    // Declarations.cpp
    const Type& addType(Type type);
    const Type& typeNamed(std::string_view name) const;
    const Type& someType() { return choices_.among(types_); }
    const Type& someType(bool (Type::*isWanted)() const) { return *pick(types_, std::mem_fn(isWanted)); }
    const Type* someType(Kind kind);
    std::string newName(const char* prefix) { return prefix + std::to_string(nameCount_++); }
    void declareTypes();
    void declareClass(Kind kind);
    void deriveFromString(Type& declared);
    void declareMethod();
    void declareAttribute();
    void declareAccessors(const Variable& attribute);
    void defineBodies(Method& method, std::size_t index);
    Statement mainBody();
    std::string membersOf(const Type& type) const;
    std::string constructorOf(const Type& cls) const;
    std::string source(const Statement& main) const;

    // Expressions.cpp. An expression has exactly the type that is asked for.
    Expression expression(const Type& type);
    /// For a place that asks for the type, where a value of another type, a literal or `null` may do as well.
    Expression fitting(const Type& type);
    Expression leaf(const Type& type);
    Expression smallLiteral(const Type& type);
    Expression literal(const Type& type);
    /// Up to nine letters, as often none as any other number of them.
    std::string someText();
    Expression cast(const Type& type);
    Expression unary(const Type& type);
    std::pair<Expression, Expression> operands(const Type& type);
    Expression binary(const Type& type);
    std::string someOperator(const Type& type);
    Expression condition();
    Expression comparison();
    Expression text();
    Expression newText();
    Expression copiedText();

    // Variables.cpp
    static Place local(const std::string& name);
    static Place staticOf(const Type& type);
    static Expression valueOf(const Place& place);
    static Expression assignment(const Place& target, const Expression& value);
    const Variable* someLocal(const Type& type);
    Place place(const Type& type);
    Place attribute(const Variable& attribute);
    Place element(const Type& array);
    Expression assignment(const Type& type, bool isStatement);
    Expression compoundAssignment(const Type& type);
    Expression increment(const Type& type);

    // Objects.cpp
    /// A new object or array, or a method's name. Nothing when there is none of the type.
    std::optional<Expression> creation(const Type& type);
    Expression newObject(const Type& cls);
    Expression newArray(const Type& array);
    Expression downcast(const Type& cls);
    /// Gives the new object the texts of its attributes of type `String`.
    Value made(const Type& cls, Machine& machine) const;
    /// Also copies, once each, the objects that child attributes and their arrays hold.
    Value copied(Value original, Machine& machine) const;
    Expression receiver(const Type& owner);
    Expression call(const Method& method);
    Expression callThrough(const Variable& reference);
    Expression someCall(const Type& result);

    // LibraryCalls.cpp: calls of Velt.Lang, whose effects are not worked out.
    Statement libraryCalls();
    const LibraryMember& someMember();
    std::string libraryCall(const LibraryMember& member);
    std::string libraryRead(const LibraryAttribute& attribute);
    /// Each of these may add declarations of the locals that it needs.
    std::string libraryValue(const LibraryType& type, int depth, std::string& declarations);
    std::string newLibraryObject(const std::string& cls, int depth, std::string& declarations);
    std::string someObject(int depth, std::string& declarations);
    std::string declaredLocal(const std::string& type, const std::string& value, std::string& declarations);
    std::string someTextValue();
    std::string someArray();
    std::string libraryNumber(const std::string& primitive);
    std::string libraryHelpers() const;

    // Statements.cpp
    static Statement sequence(const std::vector<Statement>& statements);
    static Statement evaluating(const Expression& expression);
    static Statement printing(const std::string& line);
    Statement printing(const Expression& value, const Type& type);
    Statement statement();
    Statement block(std::size_t mostStatements = 3);
    Statement declaration(const Type& type);
    Statement ifStatement();
    Statement loop();
    Statement switchStatement();
    Statement returnStatement();
    Statement callOfVoidMethod(const Type& otherwise);
    Statement jump();
    Statement catching(const Statement& body, const std::vector<const Type*>& classes, bool hasOwnHandlers);
    Statement tryStatement();

    Choices choices_;
    /// Each has a static attribute, so there is always a value to be had of it.
    std::deque<Type> types_;
    Type main_{"Main", Kind::Class};
    std::vector<Variable> attributes_;
    std::deque<Method> methods_;
    Scope scope_;
    int nameCount_ = 0;
    bool callsLibrary_ = false;
};

/// The parameters are "p0", "p1" and so on.
std::string parameterName(std::size_t index);
std::string joinedByCommas(const std::vector<std::string>& texts);

} // namespace velt::fuzz
