// The types of attributes, parameters, locals, results and expressions. A type never changes.
#pragma once

#include "velt/Basics.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velt {

class VMethodAbstract;
class VType;
class VTypeList;

enum class VConstKind : u32 { None, ConstR, ConstC };
enum class VStorageKind : u32 { Value, Reference };
enum class VOperandType : u32 {
    Void,
    Reference,
    Bool,
    Float,
    Double,
    SByte,
    Short,
    Int,
    Long,
    Byte,
    UShort,
    UInt,
    ULong,
    Method,
};

VOperandType operandTypeOf(u32 classId);

/// The compiler handles millions of plain types, so those are lent by their class's descriptor rather than copied.
struct TypeDeleter {
    TypeDeleter() = default;
    explicit TypeDeleter(bool owns) : isOwner(owns) {}
    template <class Type>
    TypeDeleter(std::default_delete<Type>)
    {
    }

    void operator()(const VType* type) const;

    bool isOwner = true;
};

using TypePtr = std::unique_ptr<const VType, TypeDeleter>;

class VType {
public:
    /// Operations on types recurse, so making one that nests deeper throws VRuntimeException.
    static constexpr u32 maxNesting = 1000;

    explicit VType(u32 classId, VConstKind constKind = VConstKind::None);
    virtual ~VType() = default;

    virtual TypePtr clone() const;
    /// Not symmetric: a plain `Array` equals every array type and a plain `method` every method-reference type.
    virtual bool equals(const VType& other) const;
    virtual bool isAssignableTo(const VType& target) const;
    virtual const VType* getElementType() const { return nullptr; }
    /// 0 for a reference to a static method; nothing for a type that is no method-reference type.
    virtual std::optional<u32> getOwnerClassId() const { return std::nullopt; }
    virtual const VTypeList* getParameterTypes() const { return nullptr; }
    virtual const VType* getReturnType() const { return nullptr; }
    virtual bool isCompound() const { return false; }
    virtual std::u16string toString() const;
    virtual std::u16string toHtml() const;

    bool notEquals(const VType& other) const { return !equals(other); }
    /// Unlike `isAssignableTo`, these two also accept the widening of a primitive.
    bool isConvertibleTo(const VType& target) const;
    bool isAssignableToAny(const VTypeList& targets) const;
    /// Whether an override may return this type. Its callers expect a value of the inherited type's width.
    bool isCovariantWith(const VType& inherited) const;

    u32 classId() const { return classId_; }
    VConstKind constKind() const { return constKind_; }
    VStorageKind storageKind() const { return storageKind_; }
    VOperandType operandType() const { return operandType_; }
    /// 8 for `void`, as for every class.
    u32 getValueSize() const { return valueSize_; }
    bool isVoid() const { return classId_ == 0; }
    bool isReference() const { return operandType_ == VOperandType::Reference; }

protected:
    /// Notes a part of a compound type.
    void enclose(const VType& part);

private:
    u32 classId_;
    VConstKind constKind_;
    VStorageKind storageKind_;
    u32 valueSize_;
    VOperandType operandType_;
    u32 nesting_ = 0;
};

inline void TypeDeleter::operator()(const VType* type) const
{
    if (isOwner)
        delete type;
}

TypePtr makeType(u32 classId, VConstKind constKind = VConstKind::None);

/// An ordered list that owns its types. A copy is deep. The filters give whether any type is left.
class VTypeList {
public:
    VTypeList() = default;
    VTypeList(const VTypeList& other);
    VTypeList(VTypeList&&) = default;
    VTypeList& operator=(VTypeList other);

    std::size_t size() const { return types_.size(); }
    bool empty() const { return types_.empty(); }
    const VType& operator[](std::size_t index) const { return *types_[index]; }
    auto begin() const { return types_.begin(); }
    auto end() const { return types_.end(); }

    void reserve(std::size_t count) { types_.reserve(count); }
    void add(TypePtr type) { types_.push_back(std::move(type)); }
    /// Adds nothing when some type already has that class.
    void addClass(u32 classId);
    bool unwrapArrays();
    void wrapInArrays();
    bool removeConst();
    VTypeList& removeDuplicates();
    bool keepCommon(const VTypeList* other);
    bool keepClass(u32 classId);

    template <class Predicate>
    bool keepIf(Predicate keep)
    {
        std::erase_if(types_, [&](const TypePtr& type) { return !keep(*type); });
        return !empty();
    }

    bool equals(const VTypeList& other) const;
    std::optional<u32> indexOf(const VType& type) const;
    bool contains(const VType& type) const;
    bool containsClass(u32 classId) const;
    bool containsClassOrAncestor(u32 classId) const;

private:
    std::vector<TypePtr> types_;
};

class VTypeArray final : public VType {
public:
    explicit VTypeArray(TypePtr element);

    TypePtr clone() const override;
    bool equals(const VType& other) const override;
    const VType* getElementType() const override { return element_.get(); }
    bool isCompound() const override { return true; }
    std::u16string toString() const override;
    std::u16string toHtml() const override;

private:
    TypePtr element_;
};

class VTypeMethodRef final : public VType {
public:
    VTypeMethodRef(TypePtr returnType, u32 ownerClassId, VTypeList parameterTypes);
    static std::unique_ptr<VTypeMethodRef> fromMethod(const VMethodAbstract& method);

    TypePtr clone() const override;
    bool equals(const VType& other) const override;
    bool isAssignableTo(const VType& target) const override;
    std::optional<u32> getOwnerClassId() const override { return ownerClassId_; }
    const VTypeList* getParameterTypes() const override { return &parameterTypes_; }
    const VType* getReturnType() const override { return returnType_.get(); }
    bool isCompound() const override { return true; }
    std::u16string toString() const override;
    std::u16string toHtml() const override;

private:
    TypePtr returnType_;
    u32 ownerClassId_;
    VTypeList parameterTypes_;
};

} // namespace velt
