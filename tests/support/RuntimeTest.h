// For tests of the runtime inside their own process. They link velt_runtime_test, which brings every component.
#pragma once

#include "support/CapturedOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velt {
class Runtime;
}

namespace velt::test {

struct Outcome {
    bool hasSucceeded;
    std::string output;
};

/// Runs the text as an application, from start-up to shutdown. No other use of the runtime may be under way.
Outcome runSource(std::string_view source, const std::vector<const char16_t*>& arguments = {});

/// Keeps the runtime started for each test, with `Velt.Lang` and the native libraries but without a program.
class RuntimeTest : public testing::Test {
protected:
    enum class Use { Running, Compiling };

    /// For running, the test's thread is the main interpreter thread and the collector is at work. For compiling there
    /// is neither.
    explicit RuntimeTest(Use use = Use::Running);
    ~RuntimeTest() override;

    /// Adds the text's classes to the class table. `prepareProgram` makes them ready to run.
    static bool compile(std::string_view source);

private:
    std::unique_ptr<Runtime> runtime_;
};

} // namespace velt::test
