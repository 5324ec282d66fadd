/*
 * Explicitly instantiates VNumber for the unsigned integers and for `char16_t`, which compiles all
 * their members here.
 */
#include "corelib/NumberMembers.h"

namespace velt {

template class VNumber<u8, coreClasses::Byte>;
template class VNumber<char16_t, coreClasses::Char>;
template class VNumber<u16, coreClasses::UShort>;
template class VNumber<u32, coreClasses::UInteger>;
template class VNumber<u64, coreClasses::ULong>;

} // namespace velt
