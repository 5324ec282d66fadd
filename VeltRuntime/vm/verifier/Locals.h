// The parameters and locals of the method being verified: the register and the type of each.
//
// A local has one type throughout its method. Unless that is declared, it is the join of all that is stored there,
// which the verifier finds by going over the code until nothing that it relied on has changed.
#pragma once

#include "vm/interpreter/Instruction.h"
#include "vm/verifier/Listing.h"
#include "vm/verifier/ValueType.h"

#include <map>

namespace velt {

struct Local {
    Register place = 0;
    bool isReference = false;
    /// 0 until it is first used.
    u32 width = 0;
    const VType* declared = nullptr;
    ValueType type;
    bool wasRead = false;
};

class Locals {
public:
    Locals(const VMethodBytecode& method, const Listing& listing, bool usesDeclaredTypes);

    /// Gives the local at this frame index a register, unless it has one.
    void include(u32 frameIndex);
    /// A register for a reference that the bytecode doesn't know of.
    Register addHiddenReference();

    /// Refuses a use that doesn't agree with the frame or with earlier uses.
    Local& at(u64 frameIndex, u32 width);
    ValueType read(Local& local);
    void noteStore(Local& local, const ValueType& stored);
    /// Zero is a number to most code. Only code that uses a method value cares whether a local holds anything else.
    void noteUseOfMethod() { usesMethods_ = true; }

    /// Whether something that was read has changed since the last call.
    bool takeChanges();
    /// Takes every local that has only held zero so far for a number.
    void settleZeros();

    Register firstLocal() const { return firstLocal_; }
    Register end() const { return end_; }
    const std::vector<Register>& references() const { return references_; }

private:
    Register addRegister(bool isReference);
    void declare(u64 frameIndex, const VType& type);
    void checkExtent(std::map<u32, Local>::const_iterator local, u32 width) const;

    const VMethodBytecode& method_;
    std::map<u32, Local> byFrameIndex_;
    std::vector<Register> references_;
    Register firstLocal_ = 0;
    Register end_ = 0;
    bool hasChanged_ = false;
    bool zeroHasChanged_ = false;
    bool usesMethods_ = false;
};

} // namespace velt
