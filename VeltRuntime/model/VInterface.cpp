/*
 * Checks the methods that an interface takes in, and builds the v-tables of interfaces and of the
 * classes that share this base. `buildVTable` works through the ancestors with an explicit stack.
 * Each table starts from the parent class's, gains the parent interfaces' blocks and then the own
 * methods. Methods have to be added before that, because a built table isn't assembled again. The
 * lookups at the end read the finished table.
 */
#include "model/VInterface.h"

#include <algorithm>

namespace velt {

bool VInterface::addMethod(std::unique_ptr<VMethodAbstract> method)
{
    // The search covers own methods before ancestors, so one lookup finds a duplicate as well as
    // an override.
    if (const VMethodAbstract* inherited = findInheritedMethod(method->name(), method->parameters())) {
        if (&inherited->owner() == this)
            return runtimeError(u"METHOD SIGNATURE ALREADY DEFINED IN SAME INTERFACE");
        if (inherited->access() != method->access())
            return runtimeError(u"ACCESS SPECIFIERS MUST BE EQUAL WHEN OVERRIDING INHERITED ABSTRACT METHODS");
        if (!method->type().isCovariantWith(inherited->type()))
            return runtimeError(u"OVERLOADED ABSTRACT METHOD RETURN TYPE IS NOT EQUAL OR COVARIANT");
    }
    if (method->isCallable())
        return runtimeError(u"ATTEMPTED TO ADD AN IMPLEMENTED METHOD TO AN INTERFACE");
    return acceptMethod(std::move(method));
}

// The parents must form no cycle, or the list would grow without end.
bool VInterface::buildVTable()
{
    // A descriptor stays on the list while the parents that it waits for are built above it.
    std::vector<VInterface*> pending{this};
    while (!pending.empty()) {
        VInterface& next = *pending.back();
        if (next.pushUnbuiltParents(pending))
            continue;
        // A parent can be listed twice. With parents B and A, where B also extends A, the list
        // grows to this, A, B, A: the upper A is built, and the lower one is only popped.
        if (!next.isBuilt_ && !next.assembleVTable())
            return false;
        next.isBuilt_ = true;
        pending.pop_back();
    }
    return true;
}

bool VInterface::pushUnbuiltParents(std::vector<VInterface*>& pending) const
{
    const auto oldSize = std::ssize(pending);
    forEachParent([&](VInterface& parent) {
        if (!parent.isBuilt_)
            pending.push_back(&parent);
    });
    // Puts the first parent on top, so that it is built first.
    std::reverse(pending.begin() + oldSize, pending.end());
    return std::ssize(pending) > oldSize;
}

bool VInterface::assembleVTable()
{
    vTable_ = parentClass_ ? VTable::extending(parentClass_->vTable_) : VTable();
    // Inherited blocks go in first, since an own method takes over the slots it matches there and
    // is appended only if there are none.
    return inheritParentVTables() && addOwnMethodsToVTable();
}

bool VInterface::inheritParentVTables()
{
    return std::ranges::all_of(parentInterfaces_, [this](VInterface* parent) { return inheritVTable(*parent); });
}

bool VInterface::addOwnMethodsToVTable()
{
    return std::ranges::all_of(methods(), [this](const auto& method) { return placeInVTable(*method); });
}

bool VInterface::inheritVTable(const VInterface& parent)
{
    return vTable_.append(parent.vTable());
}

// If two parent interfaces bring a `run()` each, in slots 0 and 1, an own `run()` replaces both
// and the table keeps its size, while a new `stop()` is appended as slot 2.
bool VInterface::placeInVTable(VMethodAbstract& method)
{
    if (!method.isVirtual())
        return true;
    const std::vector<u32> overridden = vTable_.slotsWithSignatureOf(method);
    for (const u32 slot : overridden) {
        if (!method.type().isCovariantWith(vTable()[slot]->type()))
            return runtimeError(u"VIRTUAL METHOD RETURN TYPE IS NOT EQUAL OR COVARIANT");
        vTable_.replace(slot, method);
    }
    return !overridden.empty() || vTable_.append(std::array{&method});
}

std::optional<u32> VInterface::findInVTable(const VMethodAbstract& method) const
{
    const std::vector<u32> slots = vTable_.slotsWithSignatureOf(method);
    return slots.empty() ? std::nullopt : std::optional(slots.front());
}

Methods VInterface::findCallCandidates(std::u16string_view name, CallArguments arguments) const
{
    // Slots of one signature are filled alike in every class (`placeInVTable` replaces them all), so a method that a
    // type inherits through several parents is one candidate, called through its first slot.
    Methods found;
    for (const u32 slot : vTable_.slotsNamed(name)) {
        VMethodAbstract* method = vTable()[slot];
        // These slots share the name already, so equal parameter types are enough to make a
        // repeat.
        const bool isRepeat = std::ranges::any_of(found, [method](const VMethodAbstract* earlier) {
            return earlier->parameters().sameTypes(method->parameters());
        });
        if (!isRepeat && method->parameters().acceptsArguments(arguments))
            found.push_back(method);
    }
    return found;
}

} // namespace velt
