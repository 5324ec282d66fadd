#include "support/CapturedOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace velt::test {
namespace {

void flushOutput()
{
    std::cout.flush();
    std::fflush(stdout);
}

/// Makes `descriptor` the standard output, and closes it.
void switchOutputTo(int descriptor)
{
    flushOutput();
    dup2(descriptor, STDOUT_FILENO);
    close(descriptor);
}

} // namespace

CapturedOutput::CapturedOutput() : original_(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0))
{
    switchOutputTo(open(directory_.write("output", "").c_str(), O_WRONLY | O_APPEND));
}

CapturedOutput::~CapturedOutput()
{
    switchOutputTo(original_);
}

std::string CapturedOutput::text() const
{
    flushOutput();
    return contentOf(directory_ / "output");
}

std::string runtimeErrors(std::initializer_list<std::string_view> messages)
{
    std::string text;
    for (const std::string_view message : messages)
        text.append("\nVELT RUNTIME ERROR: ").append(message).append("\n");
    return text;
}

} // namespace velt::test
