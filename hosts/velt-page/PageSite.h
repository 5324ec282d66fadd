// The container as a control sees it: a place in a window, the page's downloads, and the message loop.
#pragma once

#include "velt-page/BindHost.h"

namespace velt {

class PageSite final : public ComObject<IOleClientSite, IOleInPlaceSite, IServiceProvider, IMessageLoop> {
public:
    PageSite(const Page& page, u32 window, const Rect& position);

    HResult GetWindow(u32& window) override;
    HResult GetWindowContext(Rect& position) override;
    HResult QueryService(const Guid& service, const Guid& wanted, void** object) override;
    void Watch(int descriptor, MessageSource& source) override { watched_.push_back({descriptor, &source}); }
    void Unwatch(MessageSource& source) override;

    // The two halves of a turn of the message loop.
    void dispatch();
    /// The descriptors are those of the container's own, which end the wait too.
    void wait(std::chrono::milliseconds timeout, std::vector<int> descriptors = {});

private:
    struct Watched {
        int descriptor;
        MessageSource* source;
    };

    ComPtr<BindHost> bindHost_;
    u32 window_;
    Rect position_;
    std::vector<Watched> watched_;
};

} // namespace velt
