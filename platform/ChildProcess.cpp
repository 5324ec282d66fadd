#include "platform/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <future>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velt::platform {
namespace {

/// Keeps the caller's descriptors, and the signals that it blocks or ignores, from the new program.
struct CleanStart {
    CleanStart()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    CleanStart(const CleanStart&) = delete;
    ~CleanStart()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

std::optional<pid_t> spawn(std::string& path, std::vector<std::string>& arguments, std::error_code& reason)
{
    std::vector<char*> argv{path.data()};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const CleanStart start;
    pid_t process = 0;
    if (const int error =
            posix_spawn(&process, path.c_str(), &start.actions, &start.attributes, argv.data(), environ)) {
        reason = std::error_code(error, std::system_category());
        return std::nullopt;
    }
    return process;
}

void reap(std::future<std::optional<pid_t>> started, const std::function<void()>& onExit)
{
    if (const std::optional<pid_t> process = started.get()) {
        TEMP_FAILURE_RETRY(waitpid(*process, nullptr, 0));
        onExit();
    }
}

} // namespace

std::optional<pid_t> startProcess(std::string path, std::vector<std::string> arguments, std::function<void()> onExit,
                                  std::error_code& reason)
{
    // The thread comes first: if none can be had, no program is left without one.
    std::promise<std::optional<pid_t>> started;
    std::thread(reap, started.get_future(), std::move(onExit)).detach();
    const std::optional<pid_t> process = spawn(path, arguments, reason);
    started.set_value(process);
    return process;
}

} // namespace velt::platform
