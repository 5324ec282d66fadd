// Who may call the exports: one call at a time, and none from inside the runtime.
#pragma once

namespace velt {

/// Held by a call of an export from its start to its end. Of two calls at once, whether from two threads or one from
/// inside the other (a host's file reader, a native method), only the first holds the runtime; the other is refused
/// with "THE RUNTIME IS ALREADY IN USE" and changes nothing, as is every call from a thread of the runtime's own.
class RuntimeClaim {
public:
    RuntimeClaim();
    ~RuntimeClaim();
    RuntimeClaim(const RuntimeClaim&) = delete;
    RuntimeClaim& operator=(const RuntimeClaim&) = delete;

    bool isHeld() const { return isHeld_; }

private:
    bool isHeld_;
};

} // namespace velt
