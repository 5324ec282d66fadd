// What the descriptors of classes, interfaces and primitives have in common.
#pragma once

#include "model/VMethod.h"

#include <unordered_map>

namespace velt {

enum class VClassType : u32 { Class, Interface, Primitive };

class VBaseClass {
public:
    /// Registers the name, and throws VRuntimeException when it is taken.
    VBaseClass(u32 classId, std::u16string_view name, bool isLibrary, VNamespace* ns);
    virtual ~VBaseClass();

    /// Prints why when it refuses the method, which is then deleted.
    virtual bool addMethod(std::unique_ptr<VMethodAbstract> method) = 0;
    virtual VClassType getClassType() const = 0;
    virtual u32 getValueSize() const = 0;
    virtual VMethodAbstract* findParameterlessMethod(std::u16string_view name) const;
    virtual Methods findMethodsWithArgument(std::u16string_view name, const CallArgument& argument) const;
    virtual VStorageKind getStorageKind() const = 0;
    virtual bool isReferenceType() const { return false; }
    virtual std::u16string toText() const = 0;
    virtual std::u16string toHtml() const;
    virtual std::u16string attributesHtml() const;
    virtual std::u16string headingHtml() const;
    virtual std::u16string methodsHtml() const;

    u32 classId() const { return classId_; }
    const std::u16string& name() const { return name_; }
    const std::u16string& fullName() const { return fullName_; }
    /// Whether it belongs to the runtime or a native library rather than to the program.
    bool isLibrary() const { return isLibrary_; }
    VNamespace* getNamespace() const { return namespace_; }

    const VType& plainType(bool isConstant) const { return *(isConstant ? constantType_ : plainType_); }

    /// This descriptor as a class, or null.
    VClass* asClass();
    const VClass* asClass() const;
    /// This descriptor as an interface or a class, or null for a primitive.
    VInterface* asInterface();
    const VInterface* asInterface() const;

    /// The own methods, in the order in which they were accepted.
    const std::vector<std::unique_ptr<VMethodAbstract>>& methods() const { return methods_; }
    std::span<VMethodAbstract* const> methodsNamed(std::u16string_view name) const;
    VMethodAbstract* findMethod(std::u16string_view name, const VParamList& parameters) const;
    Methods findMethods(std::u16string_view name, CallArguments arguments) const;

    static std::u16string_view classTypeName(VClassType type);
    std::u16string namespaceText() const;

protected:
    /// The end of a successful `addMethod`, whose result it gives.
    bool acceptMethod(std::unique_ptr<VMethodAbstract> method);

private:
    friend class VClassRegistry;

    u32 classId_;
    std::u16string name_;
    bool isLibrary_;
    VNamespace* namespace_;
    std::u16string fullName_;
    // Set as soon as the descriptor is in the class table.
    std::optional<VType> plainType_;
    std::optional<VType> constantType_;
    std::vector<std::unique_ptr<VMethodAbstract>> methods_;
    std::unordered_map<std::u16string_view, Methods> methodsByName_;
};

class VReferenceType : public VBaseClass {
public:
    using VBaseClass::VBaseClass;

    u32 getValueSize() const override { return sizeof(Reference); }
    VStorageKind getStorageKind() const override { return VStorageKind::Reference; }
    bool isReferenceType() const override { return true; }
};

class VValueType : public VBaseClass {
public:
    VValueType(u32 classId, std::u16string_view name, VNamespace* ns, u32 valueSize)
        : VBaseClass(classId, name, true, ns), valueSize_(valueSize)
    {
    }

    u32 getValueSize() const override { return valueSize_; }
    VStorageKind getStorageKind() const override { return VStorageKind::Value; }

private:
    u32 valueSize_;
};

std::u16string classHtmlFileName(const VBaseClass& descriptor);
std::u16string classHtmlLink(const VBaseClass& descriptor);

} // namespace velt
