/*
 * Starts a program with its output going to temporary files, waits for it, and reads the files
 * afterwards. Files, unlike pipes, can't fill up and block a program that nobody reads from while
 * it runs.
 */
#include "support/Process.h"

#include "support/TemporaryDirectory.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace velt::test {
namespace {

// The extra last element stays null, as `posix_spawnp` requires. The pointers lead into `texts`,
// which must outlive the list unchanged.
std::vector<char*> nullTerminated(std::vector<std::string>& texts)
{
    std::vector<char*> list(texts.size() + 1);
    std::ranges::transform(texts, list.begin(), [](std::string& text) { return text.data(); });
    return list;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& settings)
{
    std::vector<std::string> environment = settings;
    for (char** own = environ; *own; ++own) {
        const std::string_view setting = *own;
        // The name keeps its `=`, so a given `PATH=/bin` replaces `PATH=` but not `PATHEXT=`.
        const std::string_view name = setting.substr(0, setting.find('=') + 1);
        if (std::ranges::none_of(settings, [&](const std::string& given) { return given.starts_with(name); }))
            environment.emplace_back(setting);
    }
    return environment;
}

int statusOf(pid_t child)
{
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is taken up again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by signal 11 gives 139.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

ProcessResult runProcess(std::vector<std::string> command, const ProcessOptions& options)
{
    const TemporaryDirectory captured;
    const std::filesystem::path output = captured.write("output", "");
    const std::filesystem::path errorOutput = captured.write("errors", "");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorOutput.c_str(), O_WRONLY, 0);
    // The actions run in the order they were added, so this overrides the file opened above, and
    // the captured output stays empty.
    if (options.standardOutput >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.standardOutput, STDOUT_FILENO);
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());

    std::vector<std::string> environment = environmentWith(options.environment);
    pid_t child = 0;
    const int error = posix_spawnp(&child, command.front().c_str(), &actions, nullptr, nullTerminated(command).data(),
                                   nullTerminated(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    // `posix_spawnp` returns its error instead of setting `errno`.
    if (error != 0)
        throw std::system_error(error, std::generic_category(), command.front());
    // Braces evaluate from left to right, so the files are read only after the child has ended.
    return {statusOf(child), contentOf(output), contentOf(errorOutput)};
}

std::string builtProgram(const std::string& name)
{
    return VELT_BUILD_DIRECTORY "/bin/" + name;
}

} // namespace velt::test
