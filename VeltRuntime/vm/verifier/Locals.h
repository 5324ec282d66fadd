// The parameters and locals of the method being verified: the register of each, and its type at the point of the code
// that the verifier has reached.
//
// A local's type belongs to a place in the code, so that a slot may hold one class in one block and another in a later
// one. Where paths meet, the types are joined. A declared type holds throughout the method instead.
#pragma once

#include "vm/interpreter/Instruction.h"
#include "vm/verifier/Listing.h"
#include "vm/verifier/ValueType.h"

#include <map>

namespace velt {

struct Local {
    Register place = 0;
    bool isReference = false;
    /// The widest access in the code. The register holds that many bytes of the frame, and zeros above them.
    u32 width = 0;
    const VType* declared = nullptr;
    ValueType type;
    /// Its place in `LocalTypes`.
    std::size_t ordinal = 0;
};

/// The types of all locals at one point, in the order of their frame indexes.
using LocalTypes = std::vector<ValueType>;

class Locals {
public:
    Locals(const VMethodBytecode& method, const Listing& listing, bool usesDeclaredTypes);

    /// Gives the local at this frame index a register, unless it has one.
    void include(u32 frameIndex);
    /// A register for a reference that the bytecode doesn't know of.
    Register addHiddenReference();

    /// Refuses an access that doesn't fit the local's place in the frame.
    Local& at(u64 frameIndex, u32 width);
    void noteStore(Local& local, const ValueType& stored);

    LocalTypes types() const;
    void reset(const LocalTypes& types);
    /// Counts the changes of the types, so that a copy of them need only be taken when it differs.
    u64 version() const { return version_; }

    Register firstLocal() const { return firstLocal_; }
    Register end() const { return end_; }
    const std::vector<Register>& references() const { return references_; }

private:
    Register addRegister(bool isReference);
    void atInstruction(const ListedInstruction& instruction, u32 width);
    void widen(Local& local, u32 frameIndex, u32 width);
    void declare(u64 frameIndex, const VType& type);
    void checkExtent(std::map<u32, Local>::const_iterator local) const;
    static ValueType zeroOfWidth(u32 width);

    const VMethodBytecode& method_;
    std::map<u32, Local> byFrameIndex_;
    std::vector<Register> references_;
    Register firstLocal_ = 0;
    Register end_ = 0;
    u64 version_ = 0;
};

} // namespace velt
