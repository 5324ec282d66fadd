/*
 * Starts the runtime inside the test process, either for a whole application with its output
 * captured, or for a fixture that keeps it alive during one test.
 */
#include "support/RuntimeTest.h"

#include "frontend/VSourceUnit.h"
#include "velt/Exports.h"
#include "vm/host/Runtime.h"

#include <cstdlib>

namespace velt::test {
namespace {

// The runtime is part of the test program here, so the native libraries don't lie beside it.
[[maybe_unused]] const int homeIsSet = setenv("VELT_HOME", VELT_BUILD_DIRECTORY "/lib/velt", false);

// Makes the base class's `start` callable from this file.
class TestScheduler final : public VSchedulerBase {
public:
    using VSchedulerBase::start;
};

std::unique_ptr<Runtime> startForRunning()
{
    auto scheduler = std::make_unique<TestScheduler>();
    // The reference is taken before the scheduler moves into the runtime, and used only if that
    // runtime exists.
    TestScheduler& started = *scheduler;
    std::unique_ptr<Runtime> runtime = Runtime::initRuntime(std::move(scheduler), 1);
    return runtime && started.start() ? std::move(runtime) : nullptr;
}

} // namespace

Outcome runSource(std::string_view source, const std::vector<const char16_t*>& arguments)
{
    const TemporaryDirectory directory;
    const std::u16string file = directory.write("Program.velt", source).u16string();
    std::vector<const char16_t*> words = arguments;
    // The list ends with a null that the count leaves out: two arguments make three pointers.
    words.push_back(nullptr);
    const CapturedOutput output;
    const bool hasSucceeded = runApplication(file.c_str(), static_cast<int>(arguments.size()), words.data());
    return {hasSucceeded, output.text()};
}

RuntimeTest::RuntimeTest(Use use) : runtime_(use == Use::Running ? startForRunning() : Runtime::initCompiler())
{
    if (!runtime_)
        throw std::runtime_error("the runtime did not start");
}

// Defined here, where `Runtime` is a complete type, as destroying the `unique_ptr` needs.
RuntimeTest::~RuntimeTest() = default;

bool RuntimeTest::compile(std::string_view source)
{
    VSourceUnit unit;
    // Text that fails to load is never compiled.
    return unit.sourceChars().loadUtf8({reinterpret_cast<const u8*>(source.data()), source.size()}) && unit.compile();
}

} // namespace velt::test
