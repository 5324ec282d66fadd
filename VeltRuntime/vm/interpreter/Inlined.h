// The instructions that stand for the call of a trivial method: one whose body only reads or writes an attribute of its
// current object.
//
// The call would have raised for a null receiver before it entered the callee, so these raise the same exception, with
// the same message, at the same place. The body itself can raise nothing.
#pragma once

#include "vm/interpreter/Calls.h"
#include "vm/interpreter/Data.h"

namespace velt::handlers {

/// a = the attribute at offset c of receiver b.
template <class T>
struct GetAttribute {
    VELT_STEP
    {
        if (!registers.object(at->b)) [[unlikely]]
            return raiseNullReference(at, context, nullReceiver);
        return LoadAttribute<T>::template run<next>(at, registers, context);
    }
};

/// The attribute at offset c of receiver b = a.
template <class T>
struct SetAttribute {
    VELT_STEP
    {
        if (!registers.object(at->b)) [[unlikely]]
            return raiseNullReference(at, context, nullReceiver);
        return StoreAttribute<T>::template run<next>(at, registers, context);
    }
};

} // namespace velt::handlers
