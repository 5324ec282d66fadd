/*
 * Explicitly instantiates VNumber for the signed integers, which compiles all their members here.
 */
#include "corelib/NumberMembers.h"

namespace velt {

template class VNumber<i8, coreClasses::SByte>;
template class VNumber<i16, coreClasses::Short>;
template class VNumber<i32, coreClasses::Integer>;
template class VNumber<i64, coreClasses::Long>;

} // namespace velt
