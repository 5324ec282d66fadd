// The work of a control's worker thread: it starts VeltApplet and serves it files. It knows nothing of the control but
// how to have a file fetched.
#pragma once

#include "pipe/NamedPipe.h"

#include <atomic>
#include <system_error>
#include <vector>

namespace velt {

/// The live bridges, which is the number of live controls.
extern std::atomic<i32> pluginInstanceCount;

/// Reads a text of at most 256 code units below HKEY_LOCAL_MACHINE.
std::optional<std::u16string> readRegistryString(const std::string& subKey, const std::string& valueName);

/// Empty when VeltApplet is not registered.
std::u16string getAppletHostPath();

/// The control reports nothing to its page. A thread or a VeltApplet that the system refuses it is told on the
/// standard error, since no VeltApplet is then there to tell why nothing shows.
void reportRefusedStart(std::string_view what, const std::error_code& reason);
void reportRefusedThread(std::string_view what, const std::system_error& error);

class VPluginBase {
public:
    explicit VPluginBase(std::chrono::milliseconds connectTimeout = pipeTimeout);
    VPluginBase(const VPluginBase&) = delete;
    VPluginBase& operator=(const VPluginBase&) = delete;
    virtual ~VPluginBase();

    /// Has the embedding side fetch a file into the shared buffer.
    virtual void requestFile(std::u16string_view name) = 0;
    /// Returns when that fetch has ended, or with false when the interruption is set.
    virtual bool waitForData() = 0;

    /// The whole exchange. `data` is the shared buffer, which is only read after `waitForData` has given true. Gives
    /// whether VeltApplet got every file and said that it had enough.
    bool run(const std::string& handle, std::u16string_view location, const std::vector<u8>& data);

protected:
    /// Ends every wait of `run`. The end of VeltApplet sets it, and so does whoever wants the exchange to stop.
    platform::Event& interruption() { return *interruption_; }
    /// Prepares for a further `run`, which the end of an earlier VeltApplet must not disturb.
    void renewInterruption();

private:
    std::optional<pid_t> startHost(const std::string& handle, std::u16string_view location);
    bool serve(NamedPipe& pipe, const std::vector<u8>& data);

    std::chrono::milliseconds connectTimeout_;
    /// Shared with the thread that waits for VeltApplet, which may outlive this object.
    std::shared_ptr<platform::Event> interruption_;
};

} // namespace velt
