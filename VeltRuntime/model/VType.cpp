/*
 * Decides whether types are equal, assignable or convertible to one another. A plain type is a
 * class id with facts fetched from the class registry when it is made, and makeType mostly lends
 * one that the class's descriptor holds. Arrays and method references own their part types, and
 * their operations recurse into those parts, which is why enclose limits the depth.
 */
#include "model/VType.h"

#include "model/Conversions.h"
#include "model/VClassRegistry.h"

#include <algorithm>

namespace velt {

VOperandType operandTypeOf(u32 classId)
{
    switch (classId) {
    case coreClasses::voidId:
        return VOperandType::Void;
    case coreClasses::boolId:
        return VOperandType::Bool;
    case coreClasses::floatId:
        return VOperandType::Float;
    case coreClasses::doubleId:
        return VOperandType::Double;
    case coreClasses::sbyteId:
        return VOperandType::SByte;
    case coreClasses::shortId:
        return VOperandType::Short;
    case coreClasses::intId:
        return VOperandType::Int;
    case coreClasses::longId:
        return VOperandType::Long;
    case coreClasses::byteId:
        return VOperandType::Byte;
    case coreClasses::ushortId:
    case coreClasses::charId:
        return VOperandType::UShort;
    case coreClasses::uintId:
    case coreClasses::typeId:
        return VOperandType::UInt;
    case coreClasses::ulongId:
        return VOperandType::ULong;
    case coreClasses::methodId:
        return VOperandType::Method;
    default:
        // Every other class has to be a reference type; a value type without a case of its own
        // throws.
        if (!VClassRegistry::at(classId).isReferenceType())
            throw VRuntimeException(u"INVALID OPERAND STACK TYPE ENCOUNTERED");
        return VOperandType::Reference;
    }
}

VType::VType(u32 classId, VConstKind constKind)
    : classId_(classId), constKind_(constKind), storageKind_(VClassRegistry::at(classId).getStorageKind()),
      valueSize_(VClassRegistry::at(classId).getValueSize()), operandType_(operandTypeOf(classId))
{
}

void VType::enclose(const VType& part)
{
    // The deepest part decides: parts of depth 0 and 2 give 3. A part at 999 still fits and makes
    // 1000, while a part at 1000 is refused.
    if (part.nesting_ >= maxNesting)
        throw VRuntimeException(u"TYPE IS NESTED TOO DEEPLY");
    nesting_ = std::max(nesting_, part.nesting_ + 1);
}

TypePtr VType::clone() const
{
    return makeType(classId_, constKind_);
}

TypePtr makeType(u32 classId, VConstKind constKind)
{
    // ConstR types are allocated and owned by the pointer. The others belong to the class's
    // descriptor, so their deleter must not free them, and they are valid only as long as the
    // descriptor keeps them.
    if (constKind == VConstKind::ConstR)
        return std::make_unique<VType>(classId, constKind);
    return {&VClassRegistry::at(classId).plainType(constKind == VConstKind::ConstC), TypeDeleter(false)};
}

bool VType::equals(const VType& other) const
{
    // The const kind plays no part in equality.
    return classId_ == other.classId_;
}

bool VType::isAssignableTo(const VType& target) const
{
    if (equals(target))
        return true;
    const VInterface* descriptor = VClassRegistry::at(classId_).asInterface();
    // Inheritance looks at class ids alone. Without the isCompound test, the target's element or
    // parameter types would be ignored.
    return descriptor && !target.isCompound() && descriptor->inheritsFrom(target.classId_);
}

bool VType::isConvertibleTo(const VType& target) const
{
    return isAssignableTo(target) || isImplicitlyConvertible(classId_, target.classId_);
}

bool VType::isAssignableToAny(const VTypeList& targets) const
{
    return std::ranges::any_of(targets, [this](const TypePtr& target) { return isConvertibleTo(*target); });
}

bool VType::isCovariantWith(const VType& inherited) const
{
    // Assignability is not enough: a value type that inherits from a reference type would pass it,
    // although the two are stored differently.
    return storageKind_ == inherited.storageKind_ && isAssignableTo(inherited);
}

VTypeArray::VTypeArray(TypePtr element) : VType(coreClasses::Array), element_(std::move(element))
{
    // The parameter has been moved from by now, so the member is used.
    enclose(*element_);
}

TypePtr VTypeArray::clone() const
{
    return std::make_unique<VTypeArray>(element_->clone());
}

bool VTypeArray::equals(const VType& other) const
{
    // A plain Array has no element type and so is unequal from this side. Nested arrays are
    // compared level by level.
    return other.getElementType() && element_->equals(*other.getElementType());
}

VTypeMethodRef::VTypeMethodRef(TypePtr returnType, u32 ownerClassId, VTypeList parameterTypes)
    : VType(coreClasses::methodId), returnType_(std::move(returnType)), ownerClassId_(ownerClassId),
      parameterTypes_(std::move(parameterTypes))
{
    // The members are used because the parameters have been moved from. The return type and every
    // parameter count towards the depth, and none may be null.
    enclose(*returnType_);
    for (const TypePtr& parameter : parameterTypes_)
        enclose(*parameter);
}

std::unique_ptr<VTypeMethodRef> VTypeMethodRef::fromMethod(const VMethodAbstract& method)
{
    VTypeList parameterTypes;
    // The types are cloned, so the new type does not depend on the method's own pointers.
    for (const VParameter& parameter : method.parameters())
        parameterTypes.add(parameter.type->clone());
    const u32 owner = method.isStatic() ? coreClasses::voidId : method.owner().classId();
    return std::make_unique<VTypeMethodRef>(method.type().clone(), owner, std::move(parameterTypes));
}

TypePtr VTypeMethodRef::clone() const
{
    // The parameter list is passed by value, so its copy constructor clones each type.
    return std::make_unique<VTypeMethodRef>(returnType_->clone(), ownerClassId_, parameterTypes_);
}

bool VTypeMethodRef::equals(const VType& other) const
{
    // A return type shows that the other is a method reference, which makes its parameter list fit
    // to dereference. The owner class is not compared.
    return other.getReturnType() && returnType_->equals(*other.getReturnType()) &&
           parameterTypes_.equals(*other.getParameterTypes());
}

bool VTypeMethodRef::isAssignableTo(const VType& target) const
{
    const std::optional<u32> targetOwner = target.getOwnerClassId();
    // A target without an owner is no method-reference type, so only the plain method type and
    // Object take the reference.
    if (!targetOwner)
        return target.classId() == coreClasses::methodId || target.classId() == coreClasses::Object;

    const auto isAssignable = [](const TypePtr& from, const TypePtr& to) { return from->isAssignableTo(*to); };
    // Return type, owner and parameters are each tested from this type towards the target. As
    // isAssignableTo is used throughout, widening a primitive does not count, and parameter lists
    // of different lengths never match.
    return returnType_->isAssignableTo(*target.getReturnType()) &&
           (ownerClassId_ == *targetOwner || VClassRegistry::isSubclassOf(ownerClassId_, *targetOwner)) &&
           std::ranges::equal(parameterTypes_, *target.getParameterTypes(), isAssignable);
}

} // namespace velt
