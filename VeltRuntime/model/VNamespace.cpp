/*
 * Keeps the tree of namespaces with their class names, and resolves qualified and simple names to
 * descriptors. What belongs to no single namespace sits in `names`: the roots of the tree, the
 * global class names and the opened namespaces. `createGlobalNamespaces` has to run before
 * `findClassBySimpleName`, which relies on `Velt.Lang`. `destroyGlobalNamespaces` ends the life of
 * every namespace, so pointers to them must not outlive it.
 */
#include "model/VNamespace.h"

#include "model/Utilities.h"
#include "model/VBaseClass.h"
#include "velt/Text.h"

#include <set>

namespace velt {
namespace {

struct Names {
    VNamespace::Children globalNamespaces;
    VNamespace::Classes globalClassNames;
    VNamespace* veltLangNamespace = nullptr;
    std::set<VNamespace*> usingNamespaces;
};

Names names;

/// Null when the map has no such name.
template <class Map>
auto findIn(const Map& map, std::u16string_view name)
{
    const auto found = map.find(name);
    // `std::to_address` gives a plain pointer for owning and non-owning map values alike.
    return found == map.end() ? nullptr : std::to_address(found->second);
}

VNamespace& createIn(VNamespace::Children& siblings, std::u16string_view name, VNamespace* parent,
                     std::u16string_view messageWhenTaken)
{
    // If the name is taken, the existing sibling stays and the new namespace is dropped.
    const auto [entry, isNew] = siblings.emplace(name, std::make_unique<VNamespace>(name, parent));
    return isNew ? *entry->second : throw VRuntimeException(messageWhenTaken);
}

VNamespace& createGlobalNamespace(std::u16string_view name)
{
    return createIn(names.globalNamespaces, name, nullptr, u"NAMESPACE NAME ALREADY EXISTS IN THE GLOBAL NAMESPACE");
}

} // namespace

VNamespace& VNamespace::createChildNamespace(std::u16string_view name)
{
    return createIn(children_, name, this, u"NAMESPACE ALREADY EXISTS");
}

VNamespace* VNamespace::findChildNamespace(std::u16string_view name) const
{
    return findIn(children_, name);
}

VBaseClass* VNamespace::findClass(std::u16string_view name) const
{
    return findIn(classes_, name);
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
    names.veltLangNamespace = &createGlobalNamespace(u"Velt").createChildNamespace(u"Lang");
    createGlobalNamespace(u"Library");
}

void destroyGlobalNamespaces()
{
    // Replacing the whole object resets the `Velt.Lang` pointer and the opened namespaces together
    // with the tree they point into.
    names = Names();
}

VNamespace* veltLangNamespace()
{
    return names.veltLangNamespace;
}

VNamespace* findGlobalNamespace(std::u16string_view name)
{
    return findIn(names.globalNamespaces, name);
}

// An empty path gives null, and the walk stops at the first part that isn't found.
VNamespace* resolveNamespacePath(std::span<const std::u16string> parts)
{
    VNamespace* reached = parts.empty() ? nullptr : findGlobalNamespace(parts.front());
    for (std::size_t i = 1; reached && i < parts.size(); ++i)
        reached = reached->findChildNamespace(parts[i]);
    return reached;
}

void addUsingNamespace(VNamespace& opened)
{
    names.usingNamespaces.insert(&opened);
}

void clearUsingNamespaces()
{
    names.usingNamespaces.clear();
}

bool registerGlobalName(VBaseClass& descriptor)
{
    return names.globalClassNames.emplace(descriptor.name(), &descriptor).second;
}

// Erases by name alone, so it is meant for a descriptor that `registerGlobalName` has accepted.
void unregisterGlobalName(const VBaseClass& descriptor)
{
    names.globalClassNames.erase(descriptor.name());
}

VBaseClass* findGlobalClass(std::u16string_view name)
{
    return findIn(names.globalClassNames, name);
}

VBaseClass* findClassByQualifiedName(std::u16string_view name)
{
    if (name.empty())
        return nullptr;
    const std::vector<std::u16string> parts = splitOnDots(name);
    if (parts.size() == 1)
        return findGlobalClass(name);
    // For `Velt.Lang.X`, the first two parts lead to the namespace and the last is looked up in
    // it.
    const VNamespace* home = resolveNamespacePath(std::span(parts).first(parts.size() - 1));
    return home ? home->findClass(parts.back()) : nullptr;
}

ClassLookup findClassBySimpleName(std::u16string_view name)
{
    ClassLookup lookup;
    const auto consider = [&](VBaseClass* candidate) {
        // A class reached twice, as when `Velt.Lang` is also opened, is no ambiguity.
        if (!candidate || candidate == lookup.found)
            return;
        // No place outranks another, so a second, different class makes the name ambiguous. The
        // flag then stays set, which keeps `found` null even if a third class turns up.
        lookup.isAmbiguous |= lookup.found != nullptr;
        lookup.found = lookup.isAmbiguous ? nullptr : candidate;
    };
    consider(names.veltLangNamespace->findClass(name));
    consider(findGlobalClass(name));
    for (const VNamespace* opened : names.usingNamespaces)
        consider(opened->findClass(name));
    return lookup;
}

} // namespace velt
