#include "common/Arguments.h"

#include "velt/Text.h"

namespace velt {
namespace {

/// A library sees no more of `VString` and `VArray` than their names. Each begins with its object base.
template <class Opaque>
Opaque* opaque(VObject& object)
{
    return reinterpret_cast<Opaque*>(&object);
}

} // namespace

std::string StringArgument::utf8() const
{
    return toUtf8(libManager->stringChars(opaque<VString>(string_)));
}

AnyArray::AnyArray(VArrayBase& array)
    : array_(array), data_(static_cast<u8*>(libManager->arrayData(opaque<VArray>(array)))),
      length_(libManager->arrayLength(opaque<VArray>(array))),
      byteSize_(libManager->arrayByteSize(opaque<VArray>(array))), holdsReferences_(array.holdsReferences())
{
}

void* AnyArray::data() const
{
    return holdsReferences_ ? throw NativeFailure{u"AN ARRAY OF REFERENCES CANNOT BE USED AS DATA"} : data_;
}

VObject* AnyArray::objectAt(u32 index) const
{
    return array_.loadSharedReference(data_ + index * sizeof(Reference)).object();
}

} // namespace velt
