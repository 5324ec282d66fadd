// The checks that the verifier leaves to run time, because the bytecode can't show that a reference has a type.
#pragma once

#include "model/VClassRegistry.h"

#include <optional>

namespace velt {

/// Whether the class has that id, or one of its parent classes has.
inline bool isInClassChain(const VClass& cls, u32 classId)
{
    const VClass* ancestor = &cls;
    while (ancestor && ancestor->classId() != classId)
        ancestor = ancestor->parentClass();
    return ancestor != nullptr;
}

/// The reference as one of this class or interface, with the right interface offset. Null is of every type.
std::optional<Reference> conformTo(Reference reference, const VInterface& type);

/// The same, but a mismatch stops the program by a VRuntimeException.
Reference conformed(Reference reference, const VInterface& type);

/// Whether a value of the one class can be taken for one of the other, given that references are checked as well.
bool haveSameRepresentation(u32 firstClassId, u32 secondClassId);

} // namespace velt
