#include "backend/Assignments.h"

#include "backend/Generation.h"
#include "backend/Variables.h"

namespace velt {
namespace {

/// An assignment has the type of its value, and gives the value as it was before the store converted it: with `int n`
/// and `double d`, `(d = n) / 2` divides integers. So where the store converts, the value waits in a hidden local.
class VOperatorAssign : public VExpression {
protected:
    VOperatorAssign(SourcePosition source, ExpressionPtr target, ExpressionPtr value)
        : VExpression(source, listOf(value->chosenType().clone()))
    {
        addOperand(std::move(value));
        addOperand(std::move(target));
    }

    VExpression& value() const { return operand(0); }
    VExpression& target() const { return operand(1); }

    /// Once the types of the target and the value are settled. The null literal has no type of its own, so an
    /// assignment of it gives no value to use. A context that takes only the target's type would convert the value
    /// just as the store does, so it is given the stored value.
    bool chooseValueType(const VTypeList* acceptable)
    {
        if (acceptable && !value().chosenType().isAssignableToAny(*acceptable))
            return false;
        const bool takesTheStore = acceptable && acceptable->size() == 1 && acceptable->contains(target().chosenType());
        const VType& type = takesTheStore ? target().chosenType() : value().chosenType();
        if (!candidateTypes_.contains(type))
            candidateTypes_.add(type.clone());
        chooseType(type);
        if (converts() && !unconverted_)
            unconverted_ = &compileState.currentLocalScope->addHiddenLocal(value().chosenType().clone());
        return true;
    }

private:
    bool converts() const
    {
        return chosenType().classId() != target().chosenType().classId() &&
               changesRepresentation(value().chosenType(), target().chosenType());
    }

    bool generateDiscarded(CodeBuilder& code) const override
    {
        return value().generateCode(code) && convertAndStore(code);
    }

    bool emit(CodeBuilder& code) const override
    {
        if (!value().generateCode(code))
            return false;
        if (!converts())
            return convertAndStore(code);
        code.emitStore(*unconverted_);
        if (!convertAndStore(code))
            return false;
        code.emit(OP_POP);
        code.emitLoad(*unconverted_);
        return true;
    }

    bool convertAndStore(CodeBuilder& code) const
    {
        emitImplicitConversion(code, value().chosenType().classId(), target().chosenType().classId());
        return target().generateStoreCode(code);
    }

    const VLocalVariable* unconverted_ = nullptr;
};

/// An assignment to a place that a name alone designates, whose value has been resolved for it.
class VAssignNamed : public VOperatorAssign {
protected:
    using VOperatorAssign::VOperatorAssign;

private:
    bool resolve(const VTypeList* acceptable) override { return chooseValueType(acceptable); }
};

/// An assignment to an object's attribute or an array's element, whose type the context settles.
class VAssignComputed : public VOperatorAssign {
protected:
    using VOperatorAssign::VOperatorAssign;

private:
    /// The context takes the value's type, so a target that it doesn't take is still one to store in.
    bool resolve(const VTypeList* acceptable) override
    {
        const bool hasPlace = target().resolveType(acceptable) || target().resolveType(nullptr);
        return hasPlace && resolveValue() && chooseValueType(acceptable);
    }

    // In a chain of assignments each link would otherwise resolve all those to its right again.
    bool resolveValue()
    {
        const VType& place = target().chosenType();
        if (valueResolvedFor_.contains(place))
            return true;
        valueResolvedFor_ = listOf(place.clone());
        return value().resolveType(&valueResolvedFor_);
    }

    VTypeList valueResolvedFor_;
};

class VAssignFramePrimitive final : public Cloneable<VAssignFramePrimitive, VAssignNamed> {
    using Cloneable::Cloneable;
};

class VAssignFrameRef final : public Cloneable<VAssignFrameRef, VAssignNamed> {
    using Cloneable::Cloneable;
};

class VAssignAttr final : public Cloneable<VAssignAttr, VAssignNamed> {
    using Cloneable::Cloneable;
};

class VAssignDotAttr final : public Cloneable<VAssignDotAttr, VAssignComputed> {
    using Cloneable::Cloneable;
};

class VAssignArray final : public Cloneable<VAssignArray, VAssignComputed> {
    using Cloneable::Cloneable;
};

} // namespace

ExpressionPtr createAssignment(SourcePosition source, ExpressionPtr target, ExpressionPtr value)
{
    if (dynamic_cast<VAccessFramePrimitive*>(target.get()))
        return std::make_unique<VAssignFramePrimitive>(source, std::move(target), std::move(value));
    if (dynamic_cast<VAccessFrameRef*>(target.get()))
        return std::make_unique<VAssignFrameRef>(source, std::move(target), std::move(value));
    if (dynamic_cast<VAccessAttr*>(target.get()))
        return std::make_unique<VAssignAttr>(source, std::move(target), std::move(value));
    if (dynamic_cast<VOperatorDotAttrInst*>(target.get()))
        return std::make_unique<VAssignDotAttr>(source, std::move(target), std::move(value));
    return std::make_unique<VAssignArray>(source, std::move(target), std::move(value));
}

} // namespace velt
