// The descriptor of an interface, and what classes share with it: parents, children and the v-table.
//
// A v-table is the parent class's v-table, then one block for each parent interface, then the new methods. An
// interface's offset is the slot at which its block begins, and it stays the same in every derived class.
#pragma once

#include "model/VBaseClass.h"

namespace velt {

class VInterface : public VReferenceType {
public:
    using VReferenceType::VReferenceType;

    bool addMethod(std::unique_ptr<VMethodAbstract> method) override;
    VClassType getClassType() const override { return VClassType::Interface; }
    std::u16string toText() const override;
    std::u16string headingHtml() const override;

    virtual bool inheritVTable(const VInterface& parent);
    virtual bool buildVTable();
    virtual Methods findCallCandidates(std::u16string_view name, CallArguments arguments) const;
    /// Of an interface that this descriptor inherits from, itself excluded.
    virtual u32 interfaceOffset(u32 interfaceClassId) const;
    virtual void layoutAttributes();
    /// True for its own id too, and never for `void`.
    virtual bool inheritsFrom(u32 classId) const;

    /// Adds a parent interface or, for a class, sets the parent class.
    bool addParent(VInterface& parent);
    bool hasDescendant(u32 classId) const;
    VMethodAbstract* findInheritedMethod(std::u16string_view name, const VParamList& parameters) const;
    /// The first slot with the method's name and parameter types.
    std::optional<u32> findInVTable(const VMethodAbstract& method) const;

    bool addAbstractMethod(VAccess access, TypePtr returnType, std::u16string_view name, VParamList parameters);

    const std::vector<VInterface*>& parentInterfaces() const { return parentInterfaces_; }
    const std::vector<VInterface*>& children() const { return children_; }
    const Methods& vTable() const { return vTable_; }

protected:
    std::vector<VInterface*> parentInterfaces_;
    std::vector<VInterface*> children_;
    Methods vTable_;
    bool isBuilt_ = false;
};

} // namespace velt
