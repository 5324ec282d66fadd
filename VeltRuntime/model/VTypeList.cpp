/*
 * Holds an ordered list of types and narrows or reshapes it in place. The filters share keepIf,
 * which reports whether any type is left. Searches rely on equals, which is not symmetric, so it
 * matters which side does the asking.
 */
#include "model/VClassRegistry.h"
#include "model/VType.h"

#include <algorithm>
#include <utility>

namespace velt {

VTypeList::VTypeList(const VTypeList& other)
{
    types_.reserve(other.size());
    for (const TypePtr& type : other)
        add(type->clone());
}

VTypeList& VTypeList::operator=(VTypeList other)
{
    // The argument is already a copy or a moved list, so even self-assignment keeps the types.
    types_ = std::move(other.types_);
    return *this;
}

void VTypeList::addClass(u32 classId)
{
    if (!containsClass(classId))
        add(makeType(classId));
}

bool VTypeList::unwrapArrays()
{
    for (TypePtr& type : types_) {
        // Types before the first non-array are already unwrapped when this gives false, so the
        // list has changed: int[], int becomes int, int.
        if (!type->getElementType())
            return false;
        // The element is cloned before the assignment destroys the array that owns it.
        type = type->getElementType()->clone();
    }
    return true;
}

void VTypeList::wrapInArrays()
{
    for (TypePtr& type : types_)
        type = std::make_unique<VTypeArray>(std::move(type));
}

bool VTypeList::removeConst()
{
    return keepIf([](const VType& type) { return type.constKind() == VConstKind::None; });
}

VTypeList& VTypeList::removeDuplicates()
{
    // Everything before kept is distinct. A, B, A, C ends as A, B, C: the first of equal types
    // stays, and the order holds.
    auto kept = types_.begin();
    for (TypePtr& type : types_)
        if (std::none_of(types_.begin(), kept, [&](const TypePtr& earlier) { return earlier->equals(*type); }))
            std::swap(*kept++, type);
    types_.erase(kept, types_.end());
    return *this;
}

bool VTypeList::keepCommon(const VTypeList* other)
{
    // A null list sets no limit, and comparing a list with itself would remove nothing.
    return keepIf([&](const VType& type) { return !other || other == this || other->contains(type); });
}

bool VTypeList::keepClass(u32 classId)
{
    return keepIf([classId](const VType& type) { return type.classId() == classId; });
}

bool VTypeList::equals(const VTypeList& other) const
{
    return std::ranges::equal(types_, other, [](const TypePtr& own, const TypePtr& its) { return own->equals(*its); });
}

std::optional<u32> VTypeList::indexOf(const VType& type) const
{
    // The list's type does the asking, so a plain Array in the list is found for int[].
    for (u32 index = 0; index < size(); ++index)
        if (types_[index]->equals(type))
            return index;
    return std::nullopt;
}

bool VTypeList::contains(const VType& type) const
{
    // The sought type does the asking, the reverse of indexOf: a plain Array finds int[] in the
    // list, but int[] does not find a plain Array.
    return std::ranges::any_of(types_, [&](const TypePtr& own) { return type.equals(*own); });
}

bool VTypeList::containsClass(u32 classId) const
{
    return std::ranges::any_of(types_, [classId](const TypePtr& own) { return own->classId() == classId; });
}

bool VTypeList::containsClassOrAncestor(u32 classId) const
{
    // Void never matches, even when the list holds it.
    return classId != coreClasses::voidId && std::ranges::any_of(types_, [classId](const TypePtr& own) {
               return own->classId() == classId || VClassRegistry::isSubclassOf(classId, own->classId());
           });
}

} // namespace velt
