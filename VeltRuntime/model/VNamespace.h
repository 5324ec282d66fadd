// Namespaces, and the ways of finding a class by its name.
#pragma once

#include "velt/VLibInterface.h"

#include <map>
#include <span>

namespace velt {

class VNamespace {
public:
    using Children = std::map<std::u16string, std::unique_ptr<VNamespace>, std::less<>>;
    using Classes = std::map<std::u16string, VBaseClass*, std::less<>>;

    VNamespace(std::u16string_view name, VNamespace* parent) : name_(name), parent_(parent) {}

    /// Throws VRuntimeException when the name is taken.
    VNamespace& createChildNamespace(std::u16string_view name);
    VNamespace* findChildNamespace(std::u16string_view name) const;
    VBaseClass* findClass(std::u16string_view name) const;
    bool addClass(VBaseClass& descriptor);

    const std::u16string& name() const { return name_; }
    VNamespace* parent() const { return parent_; }
    std::u16string fullName() const;

private:
    std::u16string name_;
    VNamespace* parent_;
    Children children_;
    Classes classes_;
};

/// Creates "Velt", "Velt.Lang" and "Library".
void createGlobalNamespaces();
void destroyGlobalNamespaces();
/// Null before `createGlobalNamespaces`.
VNamespace* veltLangNamespace();

VNamespace* findGlobalNamespace(std::u16string_view name);
VNamespace* resolveNamespacePath(std::span<const std::u16string> parts);

/// The namespaces that using directives have opened. They hold for one compilation unit.
void addUsingNamespace(VNamespace& opened);
void clearUsingNamespaces();

/// For a class that lives in no namespace, as those of a program do. False when the name is taken.
bool registerGlobalName(VBaseClass& descriptor);
void unregisterGlobalName(const VBaseClass& descriptor);
VBaseClass* findGlobalClass(std::u16string_view name);
VBaseClass* findClassByQualifiedName(std::u16string_view name);

struct ClassLookup {
    /// Null when there is none, and when there are several.
    VBaseClass* found = nullptr;
    bool isAmbiguous = false;
};

/// Looks in `Velt.Lang`, among the global classes and in the opened namespaces.
ClassLookup findClassBySimpleName(std::u16string_view name);

} // namespace velt
