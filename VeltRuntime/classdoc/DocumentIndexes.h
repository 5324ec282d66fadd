// Inside a document, classes and members go by 16-bit indexes of the document's own. The writer hands them out in the
// order of first use, and the reader maps them back.
#pragma once

#include "model/VClass.h"
#include "velt/Diagnostics.h"

#include <limits>
#include <map>

namespace velt {

/// The class index of the document's own class or interface. That of `void` is 0.
constexpr u16 ownClassIndex = 1;

/// Throws VRuntimeException when the format can't hold the index.
inline u16 toDocumentIndex(std::size_t position)
{
    if (position > std::numeric_limits<u16>::max())
        throw VRuntimeException(u"CLASS DOCUMENT INDEX OVERFLOW");
    return static_cast<u16>(position);
}

template <class Item>
class Numbering {
public:
    /// An item that has no index yet gets the next one.
    u16 indexOf(Item item)
    {
        if (const auto found = indexes_.find(item); found != indexes_.end())
            return found->second;
        const u16 index = indexes_[item] = toDocumentIndex(items_.size());
        items_.push_back(item);
        return index;
    }

    /// In the order of their indexes.
    const std::vector<Item>& items() const { return items_; }
    /// In the order of the items.
    const std::map<Item, u16>& indexes() const { return indexes_; }

private:
    std::vector<Item> items_;
    std::map<Item, u16> indexes_;
};

/// The indexes of a document that is being written.
struct DocumentNumbering {
    u16 getClassRefIndex(u32 classId) { return classIds.indexOf(classId); }

    Numbering<u32> classIds;
    Numbering<const VAttribute*> attributes;
    Numbering<const VMethodAbstract*> methods;
};

/// Only the low 16 bits of a number in a document count as an index.
template <class Item>
class IndexMap {
public:
    Item* find(u32 index) const
    {
        const auto found = items_.find(static_cast<u16>(index));
        return found == items_.end() ? nullptr : found->second;
    }

    void set(u32 index, Item& item) { items_[static_cast<u16>(index)] = &item; }
    bool hasGap() const { return !items_.empty() && items_.rbegin()->first != items_.size() - 1; }

private:
    std::map<u16, Item*> items_;
};

using ClassIndexMap = IndexMap<VBaseClass>;

/// The indexes of a document that is being read.
struct IndexMaps {
    VInterface& ownClass() const { return *classes.find(ownClassIndex)->asInterface(); }

    ClassIndexMap classes;
    IndexMap<VAttribute> attributes;
    IndexMap<VMethodAbstract> methods;
};

} // namespace velt
