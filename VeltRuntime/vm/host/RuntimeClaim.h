// Who may call the exports: one call at a time, and none from inside the runtime.
#pragma once

namespace velt {

/// Held by a call of an export from its start to its end. Of two calls at once, whether from two threads or one from
/// inside the other (a host's file reader, a native method), only the first holds the runtime; the other is refused
/// with "THE RUNTIME IS ALREADY IN USE" and changes nothing.
class RuntimeClaim {
public:
    RuntimeClaim();
    ~RuntimeClaim();
    RuntimeClaim(const RuntimeClaim&) = delete;
    RuntimeClaim& operator=(const RuntimeClaim&) = delete;

    bool isHeld() const { return isHeld_; }

    /// Makes every call from the calling thread one from inside the runtime. An applet's threads run on between its
    /// events, when no call holds the runtime, and a shutdown from one of them would wait for that thread itself.
    static void markRuntimeThread();

private:
    bool isHeld_;
};

} // namespace velt
