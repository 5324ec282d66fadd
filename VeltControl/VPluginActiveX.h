// The bridge between a control and its worker thread.
#pragma once

#include "VeltControl/VPluginBase.h"

#include <future>

namespace velt {

class CVeltCtl;

class VPluginActiveX final : public VPluginBase {
public:
    enum class ExitCode : u32 { Served = 0, Failed = 1 };

    explicit VPluginActiveX(CVeltCtl& control) : control_(control) {}

    // On the control's thread. The control stops the worker before it changes or frees anything that the worker uses.
    void startWorker(u32 window, std::u16string location);
    /// Returns when the worker has ended, which takes no time to speak of. Gives whether it was cut short.
    bool stopWorker();
    /// The outcome of the latest worker. It is not valid before one has started.
    const std::shared_future<ExitCode>& worker() const { return worker_; }

    // On the worker's thread.
    void requestFile(std::u16string_view name) override;
    bool waitForData() override;

private:
    ExitCode pluginThreadMain(u32 window, const std::u16string& location) noexcept;

    CVeltCtl& control_;
    std::thread thread_;
    std::shared_future<ExitCode> worker_;
};

} // namespace velt
