#include "backend/Assignments.h"

#include "backend/Generation.h"
#include "backend/Variables.h"

namespace velt {
namespace {

/// An assignment's result is what it has stored. So it has its value's type where storing leaves the value as it is,
/// and its target's type where storing converts it.
class VOperatorAssign : public VExpression {
protected:
    VOperatorAssign(SourcePosition source, ExpressionPtr target, ExpressionPtr value) : VExpression(source, VTypeList())
    {
        for (const TypePtr& type : target->candidateTypes()) {
            if (changesRepresentation(value->chosenType(), *type))
                candidateTypes_.add(type->clone());
        }
        candidateTypes_.add(value->chosenType().clone());
        candidateTypes_.removeDuplicates();
        addOperand(std::move(value));
        addOperand(std::move(target));
    }

    VExpression& value() const { return operand(0); }
    VExpression& target() const { return operand(1); }

    const VType& storedType() const
    {
        const bool converts = changesRepresentation(value().chosenType(), target().chosenType());
        return (converts ? target() : value()).chosenType();
    }

    bool emit(CodeBuilder& code) const override { return value().generateCode(code) && convertAndStore(code); }

    bool convertAndStore(CodeBuilder& code) const
    {
        emitImplicitConversion(code, value().chosenType().classId(), target().chosenType().classId());
        return target().generateStoreCode(code);
    }
};

/// An assignment to a place that a name alone designates. A context that takes the value's type but not the target's,
/// as in `int j = d = i`, is given the value as it was before its conversion.
class VAssignNamed : public VOperatorAssign {
protected:
    using VOperatorAssign::VOperatorAssign;

private:
    bool resolve(const VTypeList* acceptable) override
    {
        if (!acceptable || storedType().isAssignableToAny(*acceptable))
            return chooseType(storedType());
        if (!value().chosenType().isAssignableToAny(*acceptable))
            return false;
        if (!unconverted_)
            unconverted_ = &compileState.currentLocalScope->addHiddenLocal(value().chosenType().clone());
        return chooseType(value().chosenType());
    }

    bool emit(CodeBuilder& code) const override
    {
        if (chosenType().classId() == storedType().classId())
            return VOperatorAssign::emit(code);
        if (!value().generateCode(code))
            return false;
        code.emitStore(*unconverted_);
        if (!convertAndStore(code))
            return false;
        code.emit(OP_POP);
        code.emitLoad(*unconverted_);
        return true;
    }

    const VLocalVariable* unconverted_ = nullptr;
};

/// An assignment to an object's attribute or an array's element, whose type the context settles.
class VAssignComputed : public VOperatorAssign {
protected:
    using VOperatorAssign::VOperatorAssign;

private:
    bool resolve(const VTypeList* acceptable) override
    {
        if (!target().resolveType(acceptable) || !resolveValue())
            return false;
        if (!candidateTypes_.contains(storedType()))
            candidateTypes_.add(storedType().clone());
        return chooseType(storedType());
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
