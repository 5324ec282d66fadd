#include "platform/HeldSignals.h"

#include <pthread.h>

namespace velt::platform {
namespace {

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t heldSet()
{
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : endingSignals)
        sigaddset(&held, signal);
    sigaddset(&held, SIGXFSZ);
    return held;
}

bool hasDefaultAction(int signal)
{
    struct sigaction action {};
    return sigaction(signal, nullptr, &action) == 0 && !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_DFL;
}

} // namespace

HeldSignals::HeldSignals()
{
    const sigset_t held = heldSet();
    pthread_sigmask(SIG_BLOCK, &held, &earlier_);
}

HeldSignals::~HeldSignals()
{
    pthread_sigmask(SIG_SETMASK, &earlier_, nullptr);
}

bool isEndingSignalPending()
{
    sigset_t pending;
    if (sigpending(&pending) != 0)
        return false;
    for (const int signal : endingSignals)
        if (sigismember(&pending, signal) == 1 && hasDefaultAction(signal))
            return true;
    return false;
}

} // namespace velt::platform
