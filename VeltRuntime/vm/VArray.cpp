/*
 * Implements arrays whose elements lie behind the object in its own cell, in an outside buffer
 * that the array owns, or in borrowed memory. `make` picks one of the first two by size, and
 * `adopt` moves an array over to an owned buffer. The other code reaches the elements through
 * `data_` wherever they lie. Where they are references, copying, registering and tracing visit
 * each of them as well.
 */
#include "vm/VArray.h"

#include "vm/Collector.h"

#include <algorithm>
#include <limits>

namespace velt {
namespace {

u32 checkedByteSize(const VBaseClass& element, u32 length)
{
    // The product needs 64 bits: 0x40000000 elements of 4 bytes make 0x100000000 bytes, which
    // would wrap to 0 in 32. The limit also keeps the 32-bit product in `byteSize` exact.
    const u64 bytes = u64{length} * element.getValueSize();
    if (bytes > std::numeric_limits<u32>::max())
        throw VRuntimeException(u"ARRAY IS TOO LARGE TO ALLOCATE");
    return static_cast<u32>(bytes);
}

} // namespace

VArray::VArray(void* data, u32 length, u32 elementClassId, bool borrowed)
    : VArray(static_cast<u8*>(data), length, VClassRegistry::at(elementClassId))
{
    isBorrowed_ = borrowed;
    if (!borrowed)
        ownedData_ = ExternalBuffer(data, byteSize());
}

VArray::VArray(u8* data, u32 length, const VBaseClass& element)
    : VArrayBase(ObjectSite(&VClassRegistry::classAt(coreClasses::Array), reinterpret_cast<u8*>(&length_))),
      data_(data), length_(length), elementClassId_(element.classId()),
      elementSize_(static_cast<u8>(element.getValueSize())), elementOperandType_(operandTypeOf(elementClassId_))
{
}

VArray::VArray(const VArray& source, ObjectMap* objectMap)
    : VArrayBase(source, objectMap, reinterpret_cast<u8*>(&length_)), data_(source.data_), length_(source.length_),
      elementClassId_(source.elementClassId_), elementSize_(source.elementSize_), isBorrowed_(source.isBorrowed_),
      elementOperandType_(source.elementOperandType_)
{
    // The copy of a borrowed array points to the same memory, and its elements are not visited.
    if (isBorrowed_)
        return;
    ownedData_ = ExternalBuffer::uninitialized(byteSize());
    data_ = ownedData_.data();
    std::copy_n(source.data_, byteSize(), data_);
    // Copied as raw bytes, the references still name the source's objects until the map deals with
    // each place.
    for (u32 i = 0; holdsReferences() && i < length_; ++i)
        objectMap->copyLater(data_ + i * sizeof(Reference));
}

VArray* VArray::make(u32 elementClassId, u32 length)
{
    const VBaseClass& element = VClassRegistry::at(elementClassId);
    const std::size_t bytes = checkedByteSize(element, length);
    Mutator* mutator = Mutator::inHeap();
    if (!mutator) {
        // Passing null as borrowed keeps the constructor from taking ownership of anything.
        // `adopt` then hands over the zeroed buffer and clears the mark.
        auto array = std::make_unique<VArray>(nullptr, length, elementClassId, true);
        array->adopt(ExternalBuffer::zeroed(bytes));
        return array.release();
    }

    const bool fitsInCell = sizeof(VArray) + bytes <= maxCellSize;
    const std::size_t inCell = fitsInCell ? bytes : 0;
    // Allocated before the cell is claimed, so that a failure here leaves no half-made object
    // behind.
    ExternalBuffer outside = fitsInCell ? ExternalBuffer() : ExternalBuffer::zeroed(bytes);
    auto* array = mutator->construct<VArray>(
        sizeof(VArray) + inCell,
        [&](u8* cell) {
            std::memset(cell + sizeof(VArray), 0, inCell);
            return new (cell) VArray(cell + sizeof(VArray), length, element);
        },
        fitsInCell);
    // Until this call `data_` points just past the object, to bytes that are not part of it.
    if (!fitsInCell)
        array->adopt(std::move(outside));
    return array;
}

VObject* VArray::createInstance(VClass*)
{
    throw VRuntimeException(u"INVALID ARRAY CONSTRUCTOR CALL");
}

VObject* VArray::copy(ObjectMap* objectMap) const
{
    return new VArray(*this, objectMap);
}

void VArray::registerWithGc()
{
    VObject::registerWithGc();
    if (!holdsReferences())
        return;

    // Arrays can nest deeply and can hold themselves. One that is registered has had its elements registered too.
    for (std::vector<const VArray*> waiting{this}; !waiting.empty();) {
        const VArray& array = *waiting.back();
        waiting.pop_back();
        for (u32 i = 0; array.holdsReferences() && i < array.length_; ++i) {
            VObject* element = array.referenceAt(i).object();
            if (!element || element->hasFlag(OBJECT_REGISTERED))
                continue;
            if (auto* nested = objectAs<VArray>(element)) {
                // The qualified call registers the nested array alone, where the virtual one would
                // walk its elements by recursion. As this comes before the push, an array that
                // holds itself is not queued again.
                nested->VObject::registerWithGc();
                waiting.push_back(nested);
            } else {
                element->registerWithGc();
            }
        }
    }
}

void VArray::gcTraverse()
{
    if (!markAndTraceAttributes() || !holdsReferences())
        return;
    for (u32 i = length_; i-- > 0;)
        trace(loadSharedReference(data_ + i * sizeof(Reference)).object());
}

VArray* VArray::shallowCopy() const
{
    // Such a duplicate shares the elements themselves, so a store through one array shows in the
    // other.
    if (isBorrowed_)
        return new VArray(data_, length_, elementClassId_, true);
    VArray* duplicate = make(elementClassId_, length_);
    std::copy_n(data_, byteSize(), duplicate->data_);
    return duplicate;
}

void VArray::clear()
{
    // The marker reads the elements without a lock, so they go only between two collections.
    const auto betweenCollections = holdOffCollections();
    adopt(ExternalBuffer::uninitialized(0));
    length_ = 0;
}

void VArray::adopt(ExternalBuffer elements)
{
    // The array now owns memory outside its cell, so the sweep has to run its destructor.
    if (hasFlag(OBJECT_OWNS_ONLY_ITS_CELL))
        clearFlag(OBJECT_OWNS_ONLY_ITS_CELL);
    ownedData_ = std::move(elements);
    data_ = ownedData_.data();
    isBorrowed_ = false;
}

} // namespace velt
