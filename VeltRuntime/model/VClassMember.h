// What attributes and methods have in common.
#pragma once

#include "model/VType.h"
#include "velt/VLibInterface.h"

namespace velt {

/// "public", "private" or "protected".
std::u16string_view accessName(VAccess access);

/// Whether code of the first class may use a member of the second that has this access.
bool isAccessible(u32 fromClassId, u32 ownerClassId, VAccess access);

class VClassMember {
public:
    VClassMember(VBaseClass& owner, VAccess access, TypePtr type, std::u16string_view name)
        : owner_(owner), access_(access), type_(std::move(type)), name_(name)
    {
    }
    virtual ~VClassMember() = default;

    virtual std::u16string toString() const = 0;
    virtual std::u16string toHtml() const = 0;

    VBaseClass& owner() const { return owner_; }
    VAccess access() const { return access_; }
    /// For a method, its return type.
    const VType& type() const { return *type_; }
    const std::u16string& name() const { return name_; }

    /// How bytecode and `method` values name the member: see `VClassRegistry::methodAt` and `attributeAt`. It is 0,
    /// which names nothing, until the owner has accepted the member.
    u32 index() const { return index_; }

private:
    friend class VClassRegistry;

    VBaseClass& owner_;
    VAccess access_;
    TypePtr type_;
    std::u16string name_;
    u32 index_ = 0;
};

} // namespace velt
