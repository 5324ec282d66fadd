// Runs Velt programs that use windows, each in a process of its own, while the test works the screen.
#pragma once

#include "support/CapturedOutput.h"
#include "support/Process.h"
#include "support/VirtualScreen.h"

#include <gmock/gmock.h>

#include <future>

namespace velt::test {

/// A program whose `main` has these statements, after these other classes. Its classes can call `Log.number(n)` and
/// `Log.truth(b)`.
std::string programOf(std::string_view statements, std::string_view classes = {});

/// What a run prints when a native stops it with these errors.
std::string nativeFailure(std::string_view message, std::string_view then = {});

MATCHER_P2(Ended, status, output, "")
{
    return arg.status == status && arg.output == output && arg.errorOutput.empty();
}

void PrintTo(const ProcessResult& result, std::ostream* stream);

class ProgramTest : public testing::Test {
protected:
    /// Shows how the program ended when the test has given up on it.
    ~ProgramTest() override;

    void start(const std::string& source) { startFile(directory_.write("Program.velt", source)); }
    void startFile(const std::filesystem::path& file);
    /// Waits for the program that has been started. One that hangs is killed after two minutes.
    ProcessResult result() { return running_.get(); }

    ProcessResult run(const std::string& source)
    {
        start(source);
        return result();
    }

    /// Gives later runs an install directory with just these native libraries, named from the build tree.
    void useLibraries(std::initializer_list<const char*> libraries);

    std::vector<std::string> environment;

private:
    TemporaryDirectory directory_;
    std::future<ProcessResult> running_;
};

/// The screen goes before the test waits for its program, so a test that gives up early takes the program with it.
class ScreenTest : public ProgramTest {
protected:
    VirtualScreen screen;
};

} // namespace velt::test
