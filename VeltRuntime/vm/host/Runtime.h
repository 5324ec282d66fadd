// One use of the runtime, from start-up to shutdown. All of its state is process-wide, so only one can exist at a time.
#pragma once

#include "vm/host/NativeLibraries.h"
#include "vm/host/VLibManager.h"
#include "vm/host/VSchedulerBase.h"

namespace velt {

class Runtime {
public:
    /// Starts up for running programs. Null after a failure, which is printed and leaves nothing behind.
    static std::unique_ptr<Runtime> initRuntime(std::unique_ptr<VSchedulerBase> scheduler, i32 maxWindows);
    /// The same for the compiler, which has neither a scheduler nor a collector.
    static std::unique_ptr<Runtime> initCompiler();

    /// Stops the scheduler and releases everything, after which another start begins as the first did.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

private:
    Runtime() = default;

    static std::unique_ptr<Runtime> start(std::unique_ptr<VSchedulerBase> scheduler, std::optional<i32> maxWindows);
    bool bootstrap();
    bool createLibManager();
    bool loadLibraryClassNames();
    bool initAllStaticAttributes();
    void releaseObjects();

    NativeLibraries libraries_;
    std::unique_ptr<VSchedulerBase> scheduler_;
};

} // namespace velt
