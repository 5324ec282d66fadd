#include "VeltControl/VPluginActiveX.h"

#include "VeltControl/CVeltCtl.h"

namespace velt {

void VPluginActiveX::startWorker(u32 window, std::u16string location)
try {
    renewInterruption();
    std::packaged_task task([this, window, copy = std::move(location)] { return pluginThreadMain(window, copy); });
    std::future<ExitCode> outcome = task.get_future();
    thread_ = std::thread(std::move(task));
    worker_ = std::move(outcome);
} catch (const std::system_error& error) {
    // Without a thread the control shows no applet, as after any other failure.
    reportRefusedThread("the thread that starts and serves VeltApplet", error);
}

bool VPluginActiveX::stopWorker()
{
    if (!thread_.joinable())
        return false;
    const bool wasRunning = worker_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    interruption().set();
    thread_.join();
    return wasRunning && worker_.get() == ExitCode::Failed;
}

void VPluginActiveX::requestFile(std::u16string_view name)
{
    control_.requestFile(name, interruption());
}

bool VPluginActiveX::waitForData()
{
    return control_.done().wait(interruption());
}

VPluginActiveX::ExitCode VPluginActiveX::pluginThreadMain(u32 window, const std::u16string& location) noexcept
try {
    return run(handleText(window), location, control_.data()) ? ExitCode::Served : ExitCode::Failed;
} catch (const std::exception&) {
    return ExitCode::Failed;
}

} // namespace velt
