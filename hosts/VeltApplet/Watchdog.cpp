#include "Watchdog.h"

#include "console/ConsoleProgram.h"
#include "platform/x11/NativeWindow.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velt {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds checkInterval{1000};
constexpr milliseconds timeToClose{10000};
/// For a process that has the signal blocked, or a library that took it over. It is longer than the second that the
/// thread sanitizer waits at the end of a process.
constexpr milliseconds timeToHeed{3000};
constexpr int endSignal = SIGUSR1;
constexpr char message[] = "VeltApplet: the applet did not close with its page\n";

/// Set before the watchdog can send anything: it waits ten seconds at least.
volatile pid_t watchdogProcess = 0;

void writeMessage()
{
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
}

/// Runs on any thread, whatever that was doing, and so does only what a signal handler may.
void onWatchdogSignal(int, siginfo_t* sender, void*)
{
    if (sender->si_pid != watchdogProcess)
        return;
    writeMessage();
    _exit(static_cast<int>(ExitStatus::Failure));
}

/// Whether the applet's process has ended before the time is up.
bool hasEnded(int lifeline, milliseconds limit)
{
    pollfd end{lifeline, POLLIN, 0};
    int result = 0;
    while ((result = poll(&end, 1, static_cast<int>(limit.count()))) < 0 && errno == EINTR) {
    }
    return result != 0;
}

/// What the watchdog watches. It is a process of its own, so nothing else uses these.
pid_t watchedApplet = 0;
int watchedLifeline = -1;

/// Gives the applet its time to close, and ends it when it has not.
[[noreturn]] void endUnlessClosed()
{
    if (!hasEnded(watchedLifeline, timeToClose)) {
        kill(watchedApplet, endSignal);
        if (!hasEnded(watchedLifeline, timeToHeed)) {
            writeMessage();
            kill(watchedApplet, SIGKILL);
        }
    }
    _exit(0);
}

[[noreturn]] void watch(platform::WindowId control, pid_t applet, int lifeline)
{
    // Nothing is left to watch once the applet's process has gone, by whatever end.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != applet)
        _exit(0);
    // The applet's handler would end the watchdog for an output that nobody reads, which the watchdog never writes.
    std::signal(SIGPIPE, SIG_IGN);
    watchedApplet = applet;
    watchedLifeline = lifeline;
    std::shared_ptr<platform::DisplayConnection> connection;
    try {
        // A server that ends takes the control's window with it.
        platform::DisplayConnection::onBrokenConnection(endUnlessClosed);
        while (!hasEnded(lifeline, checkInterval)) {
            // The server may turn a new client away for a while, which is no sign that the window has gone.
            if (!connection)
                connection = platform::DisplayConnection::open();
            if (connection && !platform::sizeOfWindow(*connection, control))
                endUnlessClosed();
        }
    } catch (...) {
        // The child has a copy of the applet's stack, which nothing may unwind. Without Xlib, the likeliest cause, the
        // applet can't open its display either, and says so itself.
    }
    _exit(0);
}

} // namespace

std::optional<Watchdog> Watchdog::start(platform::WindowId control, std::string& reason)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    platform::Descriptor readEnd(ends[0]);
    platform::Descriptor writeEnd(ends[1]);
    struct sigaction action {};
    action.sa_sigaction = onWatchdogSignal;
    action.sa_flags = SA_SIGINFO;
    sigaction(endSignal, &action, nullptr);

    const pid_t applet = getpid();
    const pid_t process = fork();
    if (process < 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    if (process == 0) {
        writeEnd = platform::Descriptor();
        watch(control, applet, readEnd.number());
    }
    watchdogProcess = process;
    return Watchdog(process, std::move(writeEnd));
}

Watchdog::Watchdog(Watchdog&& source) noexcept
    : process_(std::exchange(source.process_, 0)), lifeline_(std::move(source.lifeline_))
{
}

Watchdog::~Watchdog()
{
    if (process_ <= 0)
        return;
    lifeline_ = platform::Descriptor();
    while (waitpid(process_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace velt
