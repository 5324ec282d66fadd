/*
 * Points a stream's descriptor at a temporary file, and back at its original target on
 * destruction. Both switches flush first, so that buffered text goes where it was meant to go.
 */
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
    std::fflush(stderr);
}

/// Makes `descriptor` the stream, and closes it.
void switchStreamTo(int stream, int descriptor)
{
    flushOutput();
    dup2(descriptor, stream);
    close(descriptor);
}

} // namespace

// The original is duplicated before the switch replaces it. Close-on-exec keeps the duplicate out
// of programs started meanwhile.
CapturedOutput::CapturedOutput(int stream) : stream_(stream), original_(fcntl(stream, F_DUPFD_CLOEXEC, 0))
{
    switchStreamTo(stream_, open(directory_.write("output", "").c_str(), O_WRONLY | O_APPEND));
}

CapturedOutput::~CapturedOutput()
{
    switchStreamTo(stream_, original_);
}

std::string CapturedOutput::text() const
{
    // Text still in a buffer would be missing from the file.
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
