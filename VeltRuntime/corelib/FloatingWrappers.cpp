#include "corelib/NumberMembers.h"

namespace velt {

template class VNumber<float, coreClasses::Float>;
template class VNumber<double, coreClasses::Double>;

} // namespace velt
