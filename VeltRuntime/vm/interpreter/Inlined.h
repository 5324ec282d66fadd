// The instructions that stand for the call of a trivial method: one whose body only reads or writes an attribute of its
// current object.
//
// The call would have raised for a null receiver before it entered the callee, so these raise the same exception, with
// the same message, at the same place. The body itself can raise nothing.
#pragma once

#include "vm/interpreter/Calls.h"
#include "vm/interpreter/Data.h"

namespace velt::handlers {

/// Does `Access` to the attribute at offset c of receiver b, once b is known not to be null.
template <class Access>
struct OnReceiver {
    VELT_STEP
    {
        if (!registers.object(at->b)) [[unlikely]]
            return raiseNullReference(at, context, nullReceiver);
        return Access::template run<next>(at, registers, context);
    }
};

/// a = the attribute.
template <class T>
using GetAttribute = OnReceiver<LoadAttribute<T>>;

/// The attribute = a.
template <class T>
using SetAttribute = OnReceiver<StoreAttribute<T>>;

} // namespace velt::handlers
