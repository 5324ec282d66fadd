// Overload resolution. It filters and does not rank: a call is valid when exactly one method is left.
#pragma once

#include "backend/VExpression.h"

namespace velt {

/// The methods that a name may stand for. A filter keeps the order, and gives whether any method is left.
class VMethodList {
public:
    VMethodList() = default;
    VMethodList(Methods methods) : methods_(std::move(methods)) {}

    bool empty() const { return methods_.empty(); }
    std::size_t size() const { return methods_.size(); }
    const VMethodAbstract& front() const { return *methods_.front(); }
    auto begin() const { return methods_.begin(); }
    auto end() const { return methods_.end(); }

    void append(const VMethodList& other);
    /// Appends the methods whose parameter types differ from those of every method before them.
    void mergeUnique(const VMethodList& other);

    VTypeList returnTypes() const;
    VTypeList ownerTypes() const;
    VTypeList parameterTypesAt(std::size_t position) const;

    template <class Predicate>
    bool keepIf(Predicate keep)
    {
        std::erase_if(methods_, [&](const VMethodAbstract* method) { return !keep(*method); });
        return !empty();
    }

    bool keepConstructors();
    bool removeConstructors();
    bool keepReturning(const VTypeList* acceptable);
    bool keepOwner(u32 classId);
    /// Keeps the methods of the class, of its ancestors and of the primitives that it widens to.
    bool keepApplicableTo(u32 classId);
    bool keepAcceptingArgument(std::size_t position, const VType& type);

    /// Resolves the node as the value that the methods are called on, and keeps those that apply to it.
    bool resolveReceiver(VExpression& receiver);
    /// Resolves the node as an argument, and keeps the methods that accept it.
    bool resolveArgument(std::size_t position, VExpression& argument);
    /// Resolves the arguments from left to right. True when they leave exactly one method.
    bool resolve(SourcePosition call, ExpressionSpan arguments);
    /// Whether several methods are left, where the first may not stand for them all.
    bool isAmbiguous() const { return size() > 1 && !compileState.isInNullTest; }

private:
    Methods methods_;
};

/// What the class model's lookups need to know of arguments. It refers to the nodes' candidate types.
CallArgument callArgumentOf(const VExpression& argument);
std::vector<CallArgument> callArgumentsOf(ExpressionSpan arguments);

/// A node whose resolution chooses one method out of several.
class VMethodChoice : public VExpression {
protected:
    VMethodChoice(SourcePosition source, VTypeList candidateTypes, VMethodList methods);
    /// The candidate types are the methods' distinct return types.
    VMethodChoice(SourcePosition source, const VMethodList& methods);

    const VClassMember* usedMember() const override { return method_; }
    /// Makes the method the chosen one, and its return type the node's.
    bool chooseMethod(const VMethodAbstract& method);

    VMethodList methods_;
    /// Null until the node is resolved.
    const VMethodAbstract* method_ = nullptr;
};

} // namespace velt
