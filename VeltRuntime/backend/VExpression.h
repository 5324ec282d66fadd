// The base of the semantic tree, whose nodes are a method's expressions and statements.
//
// A node is built with the types that its value may have. It is then simplified, resolved to one of those types,
// checked for access and, once the whole body stands, turned into code. Enclosing nodes repeat the simplification and
// the access check; a node remembers having passed them, which keeps the work linear however deep the nesting.
#pragma once

#include "backend/CompileState.h"

#include <bitset>

namespace velt {

class CodeBuilder;
class VExpression;

using ExpressionPtr = std::unique_ptr<VExpression>;
using Expressions = std::vector<ExpressionPtr>;
using ExpressionSpan = std::span<const ExpressionPtr>;

/// The ways of leaving a statement by a jump.
enum Exit : u8 { EXIT_BREAK, EXIT_CONTINUE, EXIT_RETURN };
constexpr std::array allExits{EXIT_BREAK, EXIT_CONTINUE, EXIT_RETURN};
using Exits = std::bitset<allExits.size()>;

class VExpression {
public:
    virtual ~VExpression();

    /// Chooses the node's type among those that the context accepts, which are all when `acceptable` is null.
    bool resolveType(const VTypeList* acceptable);
    /// Whether the class being compiled may use every member that this resolved node and its operands use.
    bool checkAccess();
    /// Appends the code that pushes the node's value, or that runs the statement.
    bool generateCode(CodeBuilder& code) const;
    /// The same for a statement that throws the value away, which some nodes need not keep then.
    virtual bool generateDiscarded(CodeBuilder& code) const { return generateCode(code); }
    /// For a variable: appends the code that stores the top operand there, and leaves it on the stack.
    virtual bool generateStoreCode(CodeBuilder& code) const;

    virtual ExpressionPtr clone() const = 0;
    virtual bool isVariable() const { return false; }
    /// Whether every path through the statement ends in a return or a throw.
    bool alwaysReturns() const { return alwaysReturns_; }
    /// The jumps that leave this statement.
    Exits exits() const { return exits_; }
    /// The tree, one node a line, for debugging.
    std::u16string toString() const;

    SourcePosition source() const { return source_; }
    const VTypeList& candidateTypes() const { return candidateTypes_; }
    /// The first candidate until the node is resolved, and `void` for a literal that no type can hold.
    const VType& chosenType() const;

    /// Replaces the node by one with its constants folded.
    friend void simplify(ExpressionPtr& node);

protected:
    VExpression(SourcePosition source, VTypeList candidateTypes);
    VExpression(SourcePosition source, TypePtr type);
    /// A statement, whose type is `void`.
    explicit VExpression(SourcePosition source);
    VExpression(const VExpression& other);

    // What the kinds of node contribute to `resolveType`, `checkAccess`, `generateCode`, `simplify` and `toString`.
    virtual bool resolve(const VTypeList* acceptable);
    virtual bool checkParts() { return checkOperands() && checkUsedMember(); }
    virtual const VClassMember* usedMember() const { return nullptr; }
    virtual bool emit(CodeBuilder& code) const = 0;
    /// A replacement for this node, whose operands are already simplified, or null.
    virtual ExpressionPtr fold() { return nullptr; }
    virtual std::u16string heading() const;
    virtual std::u16string_view operandLabel(std::size_t /*index*/) const { return {}; }

    bool checkOperands();
    bool checkUsedMember() const;
    /// False when no candidate equals the type.
    bool chooseType(const VType& type);
    std::u16string className() const;

    void addOperand(ExpressionPtr node);
    void addOperands(Expressions nodes);
    VExpression& operand(std::size_t index) const { return *operands_[index]; }
    ExpressionSpan operands() const { return operands_; }

    VTypeList candidateTypes_;
    u32 typeIndex_ = 0;
    /// The child nodes, in the order in which their access is checked.
    Expressions operands_;
    Exits exits_;
    bool alwaysReturns_ = false;

private:
    void describe(std::u16string& text, std::size_t depth) const;

    SourcePosition source_;
    bool isSimplified_ = false;
    bool isAccessChecked_ = false;
};

void simplify(ExpressionPtr& node);

/// Stands between a concrete class of node and its base, and gives it `clone`.
template <class Node, class Base = VExpression>
class Cloneable : public Base {
public:
    template <class... Arguments>
    explicit Cloneable(SourcePosition source, Arguments&&... arguments)
        : Base(source, std::forward<Arguments>(arguments)...)
    {
    }

    ExpressionPtr clone() const final { return std::make_unique<Node>(static_cast<const Node&>(*this)); }
};

/// A statement that holds others, or ends the method.
class VStatement : public VExpression {
protected:
    using VExpression::VExpression;

    std::u16string heading() const override { return className() + u':'; }
};

Failure reportExpressionError(std::u16string_view message, const VExpression& at);

/// Reports at the node when the class being compiled may not use the member.
bool checkMemberAccess(const VExpression& at, const VClassMember& member);

VTypeList listOf(TypePtr type);
/// Attributes of objects, array elements and the results of reference calls fit only a context of their own type.
bool isExactlyAcceptable(const VType& type, const VTypeList* acceptable);
VTypeList withoutInterfaces(VTypeList types);
bool resolveToType(VExpression& node, const VType& expected);

/// Simplifies a new node, resolves it and checks its access. Null when the node is null or fails a step.
ExpressionPtr prepare(ExpressionPtr node, const VTypeList* acceptable = nullptr);
ExpressionPtr prepare(ExpressionPtr node, const VType& expected);
/// Prepares a `bool`.
ExpressionPtr createCondition(ExpressionPtr node);

} // namespace velt
