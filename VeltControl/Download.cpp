#include "VeltControl/Download.h"

namespace velt {

void Download::start(const ComPtr<IOleClientSite>& site, const BStr& location)
{
    const auto bindHost = queryService<IBindHost>(site);
    ComPtr<IMoniker> moniker;
    if (!location || !bindHost || failed(bindHost->CreateMoniker(*location, moniker)) ||
        failed(bindHost->MonikerBindToStorage(*moniker, *this)))
        OnStopBinding(HResult::Fail);
}

void Download::cancel()
{
    target_ = nullptr;
    if (const ComPtr<IBinding> binding = std::move(binding_))
        binding->Abort();
}

HResult Download::OnDataAvailable(std::span<const u8> bytes)
{
    return target_ && (bytes.empty() || target_->onData(bytes)) ? HResult::Ok : HResult::Aborted;
}

void Download::OnStopBinding(HResult result)
{
    binding_ = nullptr;
    Target* target = std::exchange(target_, nullptr);
    if (!target)
        return;
    if (failed(result))
        target->discardData();
    target->onData({});
}

} // namespace velt
