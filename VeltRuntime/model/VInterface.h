// The descriptor of an interface, and what classes share with it: parents, children and the v-table.
//
// A v-table is the parent class's v-table, then one block for each parent interface, then the new methods. An
// interface's offset is the slot at which its block begins, and it stays the same in every derived class.
#pragma once

#include "model/VBaseClass.h"
#include "model/VTable.h"

namespace velt {

class VInterface : public VReferenceType {
public:
    using VReferenceType::VReferenceType;

    bool addMethod(std::unique_ptr<VMethodAbstract> method) override;
    VClassType getClassType() const override { return VClassType::Interface; }
    std::u16string toText() const override;
    std::u16string headingHtml() const override;

    /// Builds those of the ancestors first, and each only once.
    bool buildVTable();
    virtual Methods findCallCandidates(std::u16string_view name, CallArguments arguments) const;
    /// Of an interface that this descriptor inherits from, itself excluded.
    u32 interfaceOffset(u32 interfaceClassId) const;
    /// True for its own id too, and never for `void`.
    bool inheritsFrom(u32 ancestorId) const;

    /// Adds a parent interface or, for a class, sets the parent class.
    bool addParent(VInterface& parent);
    bool hasDescendant(u32 descendantId) const;
    /// An own method, or else the first one among the ancestors, depth first.
    VMethodAbstract* findInheritedMethod(std::u16string_view name, const VParamList& parameters) const;
    /// The first slot with the method's name and parameter types.
    std::optional<u32> findInVTable(const VMethodAbstract& method) const;

    bool addAbstractMethod(VAccess access, TypePtr returnType, std::u16string_view name, VParamList parameters);

    const std::vector<VInterface*>& parentInterfaces() const { return parentInterfaces_; }
    const std::vector<VInterface*>& children() const { return children_; }
    /// Whether a slot of the v-table has no code.
    bool isAbstract() const { return vTable_.hasAbstractMethod(); }
    const Methods& vTable() const { return vTable_.slots(); }

    /// In the order of their blocks in the v-table.
    template <class Visit>
    void forEachParent(Visit visit) const
    {
        if (parentClass_)
            visit(*parentClass_);
        for (VInterface* parent : parentInterfaces_)
            visit(*parent);
    }

protected:
    /// Appends the block of a parent interface.
    virtual bool inheritVTable(const VInterface& parent);
    virtual bool placeInVTable(VMethodAbstract& method);

    VMethodAbstract* findMethodInAncestors(std::u16string_view name, const VParamList& parameters) const;
    bool checkAcyclic(const VInterface& parent) const;

    VInterface* parentClass_ = nullptr; // Only a class has one.
    std::vector<VInterface*> parentInterfaces_;
    std::vector<VInterface*> children_;
    VTable vTable_;

private:
    friend class VClassRegistry;

    bool checkParent(const VInterface& parent) const;
    void addParentInterface(VInterface& parent);
    /// Gives whether there were any.
    bool pushUnbuiltParents(std::vector<VInterface*>& pending) const;
    bool assembleVTable();
    bool inheritParentVTables();
    bool addOwnMethodsToVTable();

    bool isBuilt_ = false;
};

} // namespace velt
