// One download through the container's bind host.
#pragma once

#include "com/ComObject.h"
#include "com/ContainerInterfaces.h"

namespace velt {

class Download final : public ComObject<IBindStatusCallback> {
public:
    struct Target {
        /// Gets each chunk, and then no bytes, once, however the download ends. False refuses a chunk and so ends it.
        virtual bool onData(std::span<const u8> bytes) = 0;
        /// Comes before the end of a download whose chunks were not the whole file.
        virtual void discardData() = 0;

    protected:
        ~Target() = default;
    };

    explicit Download(Target& target) : target_(&target) {}

    /// A download that can't start ends at once, as a failed one.
    void start(const ComPtr<IOleClientSite>& site, const BStr& location);
    /// The target hears nothing more, however long the bind host keeps this object.
    void cancel();

private:
    void OnStartBinding(IBinding& binding) override { binding_ = &binding; }
    HResult OnDataAvailable(std::span<const u8> bytes) override;
    void OnStopBinding(HResult result) override;

    /// Null once the download has ended or was cancelled.
    Target* target_;
    ComPtr<IBinding> binding_;
};

} // namespace velt
