// The signals that would end the process in the middle of a write of several files, held back until it is over.
#pragma once

#include <csignal>

namespace velt::platform {

/// Blocks SIGINT, SIGTERM, SIGHUP and SIGXFSZ on the calling thread for its lifetime, and then gives the thread its
/// earlier mask again, whereupon a signal that came meanwhile takes effect. A write beyond the size limit of files
/// meanwhile fails with EFBIG instead of ending the process before it has cleaned up.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t earlier_;
};

/// Whether SIGINT, SIGTERM or SIGHUP is held back and will end the process when it is let through, since its action is
/// the default one. A signal that has a handler is the program's to take, and one that is ignored goes at no cost.
bool isEndingSignalPending();

} // namespace velt::platform
