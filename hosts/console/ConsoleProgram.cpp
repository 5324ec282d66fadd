#include "console/ConsoleProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>

namespace velt {
namespace {

/// Made beforehand, since a signal handler can't format.
std::array<char, 80> writeFailureMessage;

void reportWriteFailure()
{
    const std::string_view message = writeFailureMessage.data();
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
}

/// Nobody reads the output any more, and a program that prints for ever would never find out. Any other pipe that
/// breaks only makes its own write fail.
void onBrokenPipe(int)
{
    const int interruptedError = errno;
    pollfd output{STDOUT_FILENO, 0, 0};
    if (poll(&output, 1, 0) > 0) {
        reportWriteFailure();
        _exit(static_cast<int>(ExitStatus::Failure));
    }
    errno = interruptedError;
}

/// A standard descriptor that is closed would be taken by the next file that the program opens, a class document or
/// the display's connection, and that would then receive the output. Open on /dev/null for reading only, it is taken,
/// and a write to it still fails.
void occupyClosedDescriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor)
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDONLY); // Every lower one is open, so this one is the lowest that is free.
}

void watchOutput(const ConsoleProgram& program)
{
    occupyClosedDescriptors();
    std::snprintf(writeFailureMessage.data(), writeFailureMessage.size(), "%s: can't write to the standard output\n",
                  program.name);
    std::signal(SIGPIPE, onBrokenPipe);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool flushOutput()
{
    return std::cout.flush() && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

ExitStatus dispatch(const ConsoleProgram& program, CommandLine arguments)
{
    if (!arguments.empty() && arguments.front() == std::string_view("--help")) {
        std::cout << program.usage;
        return ExitStatus::Success;
    }
    const ExitStatus status = program.run(arguments);
    if (status == ExitStatus::WrongUsage)
        std::cerr << program.usage;
    return status;
}

} // namespace

ExitStatus fail(std::string_view message)
{
    std::cerr << message << '\n';
    return ExitStatus::Failure;
}

int runConsoleProgram(const ConsoleProgram& program, int argc, const char* const* argv)
{
    watchOutput(program);
    const ExitStatus status = dispatch(program, argc > 0 ? CommandLine(argv + 1, argv + argc) : CommandLine());
    if (flushOutput())
        return static_cast<int>(status);
    reportWriteFailure();
    return static_cast<int>(ExitStatus::Failure);
}

} // namespace velt
