// The descriptor of a class: an interface that also has a parent class, attributes, a factory and a string pool.
#pragma once

#include "model/VAttribute.h"
#include "model/VInterface.h"

namespace velt {

using OwnedAttributes = std::vector<std::unique_ptr<VAttribute>>;

class VClassAttributes {
public:
    const OwnedAttributes& instanceAttributes() const { return instanceAttributes_; }
    /// Once the class is laid out, those that hold references come first, here and in the static memory.
    const OwnedAttributes& staticAttributes() const { return staticAttributes_; }
    u32 referenceStaticCount() const { return referenceStaticCount_; }
    /// Null until the static attribute tables are created, and for a class without static attributes.
    u8* staticMemory() const { return staticMemory_.get(); }
    u32 staticSize() const { return staticSize_; }

    VAttribute* findAttribute(std::u16string_view name) const;
    VAttribute* findOwnStaticAttribute(std::u16string_view name) const;

protected:
    OwnedAttributes instanceAttributes_;
    OwnedAttributes staticAttributes_;
    std::unordered_map<std::u16string_view, VAttribute*> attributesByName_;
    u32 referenceStaticCount_ = 0;
    std::unique_ptr<u8[]> staticMemory_;
    u32 staticSize_ = 0;
};

class VClass final : public VInterface, public VClassAttributes {
public:
    using VInterface::VInterface;

    bool addMethod(std::unique_ptr<VMethodAbstract> method) override;
    VClassType getClassType() const override { return VClassType::Class; }
    VMethodAbstract* findParameterlessMethod(std::u16string_view name) const override;
    Methods findMethodsWithArgument(std::u16string_view name, const CallArgument& argument) const override;
    std::u16string toText() const override;
    std::u16string attributesHtml() const override;
    Methods findCallCandidates(std::u16string_view name, CallArguments arguments) const override;

    /// Null, without a message, when an own attribute has that name.
    VAttribute* addAttribute(std::unique_ptr<VAttribute> attribute);
    /// Refuses a second parent and a cycle.
    bool setParentClass(VClass& parent);
    /// The index of the text, which is added when it is new.
    std::optional<u16> addPoolString(std::u16string_view text);
    bool addDefaultConstructor();
    /// Gives offsets to the attributes of this class and its subclasses, once for each. Its parent must be laid out.
    void layoutAttributes();

    VClass* parentClass() const { return static_cast<VClass*>(parentClass_); }
    /// The number of ancestor classes, and 0 until the class is laid out.
    u32 depth() const { return depth_; }
    /// Along the chain of parent classes, itself included.
    bool descendsFrom(const VClass& ancestor) const;
    /// This class or an ancestor, such that no class below that one names a parent interface.
    const VClass& nearestWithInterfaces() const { return *nearestWithInterfaces_; }

    /// The last class on the way up from this one for which the condition holds. It must not hold again further up.
    template <class Condition>
    const VClass& highestAncestor(Condition holds) const
    {
        const VClass* cls = this;
        while (cls->shortcut_ && holds(*cls->parentClass()))
            cls = holds(*cls->shortcut_) ? cls->shortcut_ : cls->parentClass();
        return *cls;
    }

    /// Its own, or else that of its nearest ancestor that has one.
    VObjectFactory factory() const { return factory_; }
    u32 instanceDataSize() const { return instanceDataSize_; }
    /// The instance attributes that hold references, inherited ones first.
    const std::vector<VAttribute*>& referenceAttributes() const { return referenceAttributes_; }
    /// `String` objects; `getText` gives their text.
    const std::vector<std::unique_ptr<VObject>>& stringPool() const { return stringPool_; }
    bool isApplet() const;

    // Lookups through the chain of parent classes.
    Methods findMethodsInClassChain(std::u16string_view name, CallArguments arguments) const;
    Methods findStaticMethods(std::u16string_view name, CallArguments arguments) const;
    Methods findMethodsByName(std::u16string_view name) const;
    VAttribute* findInstanceAttribute(std::u16string_view name) const;
    VAttribute* findStaticAttribute(std::u16string_view name) const;

    // How native code declares members. The parameters come from `VParamList::add`, and are numbered here.
    VAttribute* addInstanceConstant(VAccess access, u32 typeClassId, std::u16string_view name);
    VAttribute* addStaticConstant(VAccess access, u32 typeClassId, std::u16string_view name);
    bool addLibraryConstructor(VAccess access, VNativeInstanceVoidMethod callback, VParamList parameters);
    bool addLibraryMethod(VAccess access, TypePtr returnType, std::u16string_view name, VNativeInstanceMethod callback,
                          VParamList parameters);
    bool addLibraryVoidMethod(VAccess access, std::u16string_view name, VNativeInstanceVoidMethod callback,
                              VParamList parameters);
    bool addLibraryStaticMethod(VAccess access, TypePtr returnType, std::u16string_view name,
                                VNativeStaticMethod callback, VParamList parameters);
    bool addLibraryStaticVoidMethod(VAccess access, std::u16string_view name, VNativeStaticVoidMethod callback,
                                    VParamList parameters);
    bool addLibraryVirtualMethod(VAccess access, TypePtr returnType, std::u16string_view name,
                                 VNativeInstanceMethod callback, VParamList parameters);
    bool addLibraryVirtualVoidMethod(VAccess access, std::u16string_view name, VNativeInstanceVoidMethod callback,
                                     VParamList parameters);
    bool addLibraryBinaryOperator(u32 returnClassId, std::u16string_view token, u32 rightClassId,
                                  VNativeInstanceMethod callback);
    bool addLibraryUnaryOperator(u32 returnClassId, std::u16string_view token, VNativeInstanceMethod callback);

private:
    friend class VClassRegistry;

    bool inheritVTable(const VInterface& parent) override;
    bool placeInVTable(VMethodAbstract& method) override;
    /// Checks a method against the one that it overrides, if any, and makes it virtual.
    bool applyOverrideRules(VMethodAbstract& method) const;

    /// A class comes before its subclasses.
    void forSelfAndSubclasses(void (*visit)(VClass&));
    /// Packs the attributes from `offset` on, and gives the offset after them.
    static u32 assignOffsets(const OwnedAttributes& attributes, u32 offset);
    void setShortcuts();
    void layoutStaticAttributes();
    void layoutInstanceAttributes();
    bool createStaticMemory();

    VObjectFactory factory_ = nullptr;
    u32 instanceDataSize_ = 0;
    bool isLaidOut_ = false;
    u32 depth_ = 0;
    /// The parent or a higher ancestor, once the class is laid out.
    const VClass* shortcut_ = nullptr;
    const VClass* nearestWithInterfaces_ = this;
    std::vector<VAttribute*> referenceAttributes_;
    std::vector<std::unique_ptr<VObject>> stringPool_;
    std::unordered_map<std::u16string, u16> poolIndexes_;
};

} // namespace velt
