// What a native library can ask of an array beyond what `VLibInterface` tells.
#pragma once

#include "velt/VObject.h"

namespace velt {

/// The base of the runtime's `VArray`. A plain `Array` converts to every array type, so the declared type of a
/// parameter says nothing certain about the elements that arrive.
class VArrayBase : public VObject {
public:
    using VObject::VObject;

    virtual bool holdsReferences() const = 0;
};

} // namespace velt
