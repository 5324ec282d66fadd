// Catches what the test's own process writes to its standard output, where Velt prints its diagnostics too, or to its
// standard error.
#pragma once

#include "support/TemporaryDirectory.h"

#include <initializer_list>

#include <unistd.h>

namespace velt::test {

/// GoogleTest reports on the standard output as well, so expectations are best stated after this has gone.
class CapturedOutput {
public:
    explicit CapturedOutput(int stream = STDOUT_FILENO);
    ~CapturedOutput();

    /// What has been written so far.
    std::string text() const;

private:
    TemporaryDirectory directory_;
    int stream_;
    int original_;
};

template <class Action>
std::string outputOf(Action action, int stream = STDOUT_FILENO)
{
    const CapturedOutput output(stream);
    action();
    return output.text();
}

/// The output of these runtime errors, one after the other.
std::string runtimeErrors(std::initializer_list<std::string_view> messages);

} // namespace velt::test
