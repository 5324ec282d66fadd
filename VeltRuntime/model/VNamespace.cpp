#include "model/VNamespace.h"

#include "model/Utilities.h"
#include "model/VBaseClass.h"
#include "velt/Text.h"

#include <set>

namespace velt {
namespace {

struct Names {
    /// Its children are the global namespaces and its classes the global ones, but none of them knows it as a parent.
    VNamespace global{u"", nullptr};
    VNamespace* veltLang = nullptr;
    std::set<VNamespace*> opened;
};

Names names;

} // namespace

VNamespace& VNamespace::createChildNamespace(std::u16string_view name)
{
    const bool isGlobal = this == &names.global;
    const auto [entry, isNew] = children_.emplace(name, std::make_unique<VNamespace>(name, isGlobal ? nullptr : this));
    if (!isNew)
        throw VRuntimeException(isGlobal ? u"NAMESPACE NAME ALREADY EXISTS IN THE GLOBAL NAMESPACE"
                                         : u"NAMESPACE ALREADY EXISTS");
    return *entry->second;
}

VNamespace* VNamespace::findChildNamespace(std::u16string_view name) const
{
    const auto found = children_.find(name);
    return found == children_.end() ? nullptr : found->second.get();
}

VBaseClass* VNamespace::findClass(std::u16string_view name) const
{
    const auto found = classes_.find(name);
    return found == classes_.end() ? nullptr : found->second;
}

bool VNamespace::addClass(VBaseClass& descriptor)
{
    return classes_.emplace(descriptor.name(), &descriptor).second;
}

std::u16string VNamespace::fullName() const
{
    return parent_ ? concatStrings(parent_->fullName(), u'.', name_) : name_;
}

void createGlobalNamespaces()
{
    names.veltLang = &names.global.createChildNamespace(u"Velt").createChildNamespace(u"Lang");
    names.global.createChildNamespace(u"Library");
}

void destroyGlobalNamespaces()
{
    names = Names();
}

VNamespace* veltLangNamespace()
{
    return names.veltLang;
}

VNamespace* findGlobalNamespace(std::u16string_view name)
{
    return names.global.findChildNamespace(name);
}

VNamespace* resolveNamespacePath(std::span<const std::u16string> parts)
{
    VNamespace* reached = parts.empty() ? nullptr : &names.global;
    for (auto part = parts.begin(); reached && part != parts.end(); ++part)
        reached = reached->findChildNamespace(*part);
    return reached;
}

void addUsingNamespace(VNamespace& opened)
{
    names.opened.insert(&opened);
}

void clearUsingNamespaces()
{
    names.opened.clear();
}

bool registerGlobalName(VBaseClass& descriptor)
{
    return names.global.addClass(descriptor);
}

VBaseClass* findGlobalClass(std::u16string_view name)
{
    return names.global.findClass(name);
}

VBaseClass* findClassByQualifiedName(std::u16string_view name)
{
    if (name.empty())
        return nullptr;
    const std::vector<std::u16string> parts = splitOnDots(name);
    if (parts.size() == 1)
        return findGlobalClass(name);
    const VNamespace* home = resolveNamespacePath(std::span(parts).first(parts.size() - 1));
    return home ? home->findClass(parts.back()) : nullptr;
}

ClassLookup findClassBySimpleName(std::u16string_view name)
{
    ClassLookup lookup;
    const auto lookIn = [&](const VNamespace* place) {
        VBaseClass* candidate = place ? place->findClass(name) : nullptr;
        if (!candidate || candidate == lookup.found)
            return;
        lookup.isAmbiguous |= lookup.found != nullptr;
        lookup.found = lookup.isAmbiguous ? nullptr : candidate;
    };
    lookIn(names.veltLang);
    lookIn(&names.global);
    for (const VNamespace* opened : names.opened)
        lookIn(opened);
    return lookup;
}

} // namespace velt
