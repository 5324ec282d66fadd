// The graph of parents and children. A program chooses its depth and its shape, so no walk over it recurses, and none
// visits an interface twice. The walks change nothing, since running threads ask about ancestry too.

#include "model/VClassRegistry.h"

#include <algorithm>
#include <memory_resource>
#include <unordered_set>

namespace velt {
namespace {

// A step of a walk: an ancestor together with its place in the v-table of the descriptor where the
// walk began.
struct Ancestor {
    const VInterface* descriptor;
    /// The slot at which its block begins, once the v-tables are built.
    u32 offset;
};

// Interfaces lets a walk leap over classes that have no parent interfaces; All is for searches in
// which those classes matter too.
enum class Sought { All, Interfaces };

/// Pushes them so that the parent class comes off first, and then the parent interfaces in their order.
void pushParents(const Ancestor& child, Sought sought, std::pmr::vector<Ancestor>& pending)
{
    const std::size_t first = pending.size();
    // The parents' blocks lie one after another from the child's own offset. With a child at 10
    // and parents of 6, 2 and 3 slots, they begin at 10, 16 and 18.
    u32 offset = child.offset;
    child.descriptor->forEachParent([&](const VInterface& parent) {
        const VClass* skipped = sought == Sought::Interfaces ? parent.asClass() : nullptr;
        // The leap keeps the offset, because a parent class's block comes first within its
        // child's. The next parent's offset still counts the whole table of the class leapt over.
        pending.push_back({skipped ? &skipped->nearestWithInterfaces() : &parent, offset});
        offset += static_cast<u32>(parent.vTable().size());
    });
    // The stack is popped from its end, so only the newly pushed part is reversed.
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
}

/// The first proper ancestor that is wanted, depth first.
template <class Predicate>
std::optional<Ancestor> findAncestor(const VInterface& start, Sought sought, Predicate isWanted)
{
    std::array<std::byte, 1024> room; // An ordinary hierarchy is searched without a call of the allocator.
    // Must be declared before the containers that draw on it, so that it is destroyed after them.
    std::pmr::monotonic_buffer_resource memory(room.data(), room.size());
    std::pmr::vector<Ancestor> pending(&memory);
    std::pmr::unordered_set<const VInterface*> opened(&memory);

    pushParents({&start, 0}, sought, pending);
    while (!pending.empty()) {
        const Ancestor next = pending.back();
        pending.pop_back();
        if (isWanted(*next.descriptor))
            return next;
        // An interface reached by two paths is expanded once; its ancestors were already searched
        // the first time. Descriptors without parent interfaces are not recorded: they have at
        // most a parent class to push.
        if (next.descriptor->parentInterfaces().empty() || opened.insert(next.descriptor).second)
            pushParents(next, sought, pending);
    }
    return std::nullopt;
}

std::optional<Ancestor> findInterface(const VInterface& start, u32 classId)
{
    return findAncestor(start, Sought::Interfaces,
                        [classId](const VInterface& ancestor) { return ancestor.classId() == classId; });
}

} // namespace

// Counts a descriptor as inheriting from itself. Void and ids beyond the class table give false.
bool VInterface::inheritsFrom(u32 ancestorId) const
{
    if (ancestorId == coreClasses::voidId || ancestorId >= VClassRegistry::classTable().size())
        return false;
    if (ancestorId == classId())
        return true;
    const VInterface* wanted = VClassRegistry::at(ancestorId).asInterface();
    // Without children nothing can descend from it, which spares the walk. This relies on both
    // ways of adding a parent also recording the child.
    if (!wanted || wanted->children_.empty())
        return false;
    if (wanted->getClassType() == VClassType::Interface)
        return findInterface(*this, ancestorId).has_value();

    // Only classes have a `parentClass_`, so testing it first is what justifies the downcast of
    // `this`.
    return parentClass_ && static_cast<const VClass*>(this)->descendsFrom(static_cast<const VClass&>(*wanted));
}

bool VClass::descendsFrom(const VClass& ancestor) const
{
    const VClass* cls = this;
    // A class not yet laid out has no shortcuts to use, so the walk goes parent by parent until it
    // meets one that has, or the ancestor itself.
    while (cls && cls != &ancestor && !cls->isLaidOut_)
        cls = cls->parentClass();
    // Each depth holds one class on the way to the root. If the ancestor has depth 3, the highest
    // class still at depth 3 or more must be that very class, otherwise it is no ancestor.
    return cls &&
           &cls->highestAncestor([&](const VClass& each) { return each.depth_ >= ancestor.depth_; }) == &ancestor;
}

// The lengths of the shortcuts follow the skew binary numbers, so that any ancestor is logarithmically many steps away.
void VClass::setShortcuts()
{
    // The parent's depth and shortcut must be set first.
    const VClass* parent = parentClass();
    if (!parent)
        return;
    depth_ = parent->depth_ + 1;
    if (parentInterfaces_.empty())
        nearestWithInterfaces_ = parent->nearestWithInterfaces_;
    const VClass* first = parent->shortcut_;
    const VClass* second = first ? first->shortcut_ : nullptr;
    // When the parent's last two jumps are equally long they merge into one. From a root at depth
    // 0, depths 1 to 7 get shortcuts to depths 0, 1, 0, 3, 4, 3 and 0.
    shortcut_ = second && parent->depth_ - first->depth_ == first->depth_ - second->depth_ ? second : parent;
}

bool VInterface::hasDescendant(u32 descendantId) const
{
    const VInterface* candidate = VClassRegistry::at(descendantId).asInterface();
    // `inheritsFrom` is true of a descriptor and itself, so that case is excluded first.
    return candidate && candidate != this && candidate->inheritsFrom(classId());
}

u32 VInterface::interfaceOffset(u32 interfaceClassId) const
{
    if (const std::optional<Ancestor> found = findInterface(*this, interfaceClassId))
        return found->offset;
    runtimeError(u"DESTINATION INTERFACE TYPE NOT ENCOUNTERED");
    // After the error the caller still gets a number: the slot just past the parent class's block,
    // or 0 without a parent class.
    return parentClass_ ? static_cast<u32>(parentClass_->vTable().size()) : 0;
}

VMethodAbstract* VInterface::findMethodInAncestors(std::u16string_view name, const VParamList& parameters) const
{
    // If no method bears this name there is nothing to find, and the whole walk is saved.
    if (VClassRegistry::methodsNamed(name).members.empty())
        return nullptr;
    const auto found =
        findAncestor(*this, Sought::All, [&](const VInterface& each) { return each.findMethod(name, parameters); });
    // The walk yields the descriptor, not the method, so the lookup is repeated on it.
    return found ? found->descriptor->findMethod(name, parameters) : nullptr;
}

VMethodAbstract* VInterface::findInheritedMethod(std::u16string_view name, const VParamList& parameters) const
{
    // A method of its own hides an inherited one with the same name and parameters.
    VMethodAbstract* own = findMethod(name, parameters);
    return own ? own : findMethodInAncestors(name, parameters);
}

bool VInterface::checkParent(const VInterface& parent) const
{
    if (parent.classId() == coreClasses::voidId)
        return runtimeError(u"INVALID VOID PARENT CLASS/INTERFACE");
    return checkAcyclic(parent);
}

bool VInterface::checkAcyclic(const VInterface& parent) const
{
    if (&parent == this)
        return runtimeError(u"AN INTERFACE/CLASS CANNOT DIRECTLY INHERIT FROM ITSELF");
    // If `B` already derives from `A`, making `B` a parent of `A` is refused here. The walks over
    // ancestors count on this.
    if (hasDescendant(parent.classId()))
        return runtimeError(u"CYCLIC INHERITANCE DETECTED (PARENT CLASS/INTERFACE IS ALREADY A CHILD CLASS/INTERFACE)");
    return true;
}

bool VInterface::addParent(VInterface& parent)
{
    if (!checkParent(parent))
        return runtimeError(u"INVALID PARENT INTERFACE/CLASS DETECTED");
    if (!parent.asClass()) {
        addParentInterface(parent);
        return true;
    }
    if (!asClass())
        return runtimeError(u"INTERFACE CAN NOT INHERIT FROM A CLASS");
    // With the class set first, `addParentInterface` can see which interfaces it already brings
    // in.
    if (!parentInterfaces_.empty())
        return runtimeError(u"PARENT CLASS MUST BE SPECIFIED BEFORE ANY PARENT INTERFACES");
    if (!asClass()->setParentClass(*parent.asClass()))
        return runtimeError(u"ERROR ENCOUNTERED SETTING THE PARENT CLASS");
    return true;
}

void VInterface::addParentInterface(VInterface& parent)
{
    // An interface already inherited, directly or not, is left out without an error, and
    // `addParent` still succeeds.
    if (inheritsFrom(parent.classId()))
        return;
    // Drops direct parents that the new one brings along: with `I` listed, adding `J`, which
    // derives from `I`, leaves only `J`. An interface without parents can make none redundant.
    if (!parent.parentInterfaces_.empty())
        std::erase_if(parentInterfaces_, [&](const VInterface* old) { return parent.inheritsFrom(old->classId()); });
    parentInterfaces_.push_back(&parent);
    parent.children_.push_back(this);
}

bool VClass::setParentClass(VClass& parent)
{
    if (parentClass_)
        return runtimeError(u"PARENT CLASS ALREADY DEFINED");
    if (!checkAcyclic(parent))
        return false;
    parentClass_ = &parent;
    parent.children_.push_back(this);

    // Classes may have derived from this one while it had no factory to give them.
    if (parent.factory_)
        forSelfAndSubclasses([](VClass& cls) {
            // A parent is visited before its subclasses, so its factory is already there to copy.
            // A class with its own factory keeps it and passes that one down.
            if (!cls.factory_)
                cls.factory_ = cls.parentClass()->factory_;
        });
    return true;
}

void VClass::forSelfAndSubclasses(void (*visit)(VClass&))
{
    std::vector<VInterface*> pending{this};
    while (!pending.empty()) {
        // An interface can't inherit from a class, so the children of a class are classes and the
        // cast holds.
        auto& next = static_cast<VClass&>(*pending.back());
        pending.pop_back();
        visit(next);
        pending.insert(pending.end(), next.children_.begin(), next.children_.end());
    }
}

} // namespace velt
