// VeltApplet's end of the applet pipe.
#pragma once

#include "pipe/NamedPipe.h"

#include <cstdlib>
#include <functional>

namespace velt {

class PipeClient {
public:
    /// In a block from malloc, as the runtime takes files. Null when the control has none to give.
    struct File {
        std::unique_ptr<u8, decltype(&std::free)> bytes{nullptr, std::free};
        u32 size = 0;
    };

    /// The control makes the pipe only after it has started this process, so this keeps trying for a while, as long as
    /// the control exists.
    bool connect(const std::function<bool()>& controlExists);

    /// The code file comes unasked.
    File receive();
    /// The empty location ends the exchange, and has no answer.
    File request(const std::u16string& location);

private:
    std::optional<platform::LocalSocket> socket_;
    /// Nothing cuts a wait short: a control that gives up closes the pipe.
    platform::Event never_;
};

} // namespace velt
