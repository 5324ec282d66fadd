// The native object of every array: a block of elements of one class.
#pragma once

#include "model/VBaseClass.h"
#include "velt/VArrayBase.h"
#include "vm/CellHeap.h"

namespace velt {

class VArray final : public VArrayBase {
public:
    /// Takes malloc'd data over, unless it is borrowed.
    VArray(void* data, u32 length, u32 elementClassId, bool borrowed = false);
    VArray(const VArray& source, ObjectMap* objectMap);

    /// An array of zeros, made as `makeObject` makes objects. Throws VRuntimeException when it is too large.
    static VArray* make(u32 elementClassId, u32 length);
    /// Always refuses: arrays come from the array instructions.
    static VObject* createInstance(VClass* cls);

    VObject* copy(ObjectMap* objectMap) const override;
    void registerWithGc() override;
    std::u16string getText() const override { return u"Array"; }
    void gcTraverse() override;

    /// A copy that shares the objects which the elements refer to.
    VArray* shallowCopy() const;
    /// Leaves it without elements.
    void clear();

    u32 length() const { return length_; }
    u32 byteSize() const { return length_ * elementSize_; }
    u8* data() const { return data_; }
    u32 elementClassId() const { return elementClassId_; }
    u32 elementSize() const { return elementSize_; }
    bool holdsReferences() const override { return elementOperandType_ == VOperandType::Reference; }
    Reference referenceAt(u32 index) const { return load<Reference>(data_ + index * sizeof(Reference)); }

private:
    VArray(u8* data, u32 length, const VBaseClass& element);
    void adopt(ExternalBuffer elements);

    u8* data_;
    u32 length_; // This is also the storage of the attribute `length`.
    u32 elementClassId_;
    u8 elementSize_;
    bool isBorrowed_ = false;
    VOperandType elementOperandType_;
    ExternalBuffer ownedData_; // Empty when the elements are borrowed, or lie in the array's own cell.
};

} // namespace velt
