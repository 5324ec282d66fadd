// Downloads for the controls of a page, with libcurl, on the thread of the message loop.
#pragma once

#include "com/ComObject.h"
#include "com/ContainerInterfaces.h"
#include "velt-page/Page.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <vector>

namespace velt {

class BindHost final : public ComObject<IBindHost> {
public:
    explicit BindHost(Page page);
    ~BindHost() override;

    HResult CreateMoniker(std::u16string_view location, ComPtr<IMoniker>& moniker) override;
    HResult MonikerBindToStorage(IMoniker& moniker, IBindStatusCallback& callback) override;

    /// Takes the downloads as far as they go without waiting. Their callbacks hear of chunks and ends in here.
    void advance();
    /// Returns when a download can advance, one of the descriptors is readable, or the time is over.
    void wait(const std::vector<int>& descriptors, std::chrono::milliseconds timeout);

private:
    class Transfer;

    Page page_;
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi_;
    /// Those that have ended stay until the next `advance` is over.
    std::vector<ComPtr<Transfer>> transfers_;
};

} // namespace velt
