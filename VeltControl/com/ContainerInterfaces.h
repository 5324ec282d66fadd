// What a container offers to the controls in it: a site, places to keep properties, downloads and a message loop.
#pragma once

#include "com/Com.h"

#include <span>
#include <string_view>

namespace velt {

/// A place inside a window, in pixels.
struct Rect {
    i32 left;
    i32 top;
    i32 right;
    i32 bottom;

    i32 width() const { return right - left; }
    i32 height() const { return bottom - top; }
};

/// A control's link to its container. The control asks it for the other interfaces of the site.
struct IOleClientSite : Interface<IOleClientSite> {
    static constexpr Guid iid = standardId(0x10);
};

/// Something that has an X11 window.
struct IOleWindow : Interface<IOleWindow> {
    static constexpr Guid iid = standardId(0x11);

    virtual HResult GetWindow(u32& window) = 0;
};

struct IOleInPlaceSite : Interface<IOleInPlaceSite, IOleWindow> {
    static constexpr Guid iid = standardId(0x12);

    /// Where the control belongs in the site's window.
    virtual HResult GetWindowContext(Rect& position) = 0;
};

struct IServiceProvider : Interface<IServiceProvider> {
    static constexpr Guid iid = standardId(0x13);

    /// A service goes by the id of its main interface.
    virtual HResult QueryService(const Guid& service, const Guid& wanted, void** object) = 0;
};

/// The service of a site's container, or none.
template <class Service>
ComPtr<Service> queryService(const ComPtr<IOleClientSite>& site)
{
    const auto provider = site.as<IServiceProvider>();
    return ComPtr<Service>::obtain([&](const Guid& iid, void** object) {
        return provider ? provider->QueryService(iid, iid, object) : HResult::NoInterface;
    });
}

struct IPropertyBag : Interface<IPropertyBag> {
    static constexpr Guid iid = standardId(0x14);

    virtual HResult Read(std::u16string_view name, Variant& value) = 0;
    virtual HResult Write(std::u16string_view name, const Variant& value) = 0;
};

struct IStream : Interface<IStream> {
    static constexpr Guid iid = standardId(0x15);

    /// Both move all of the bytes or fail.
    virtual HResult Read(std::span<std::byte> bytes) = 0;
    virtual HResult Write(std::span<const std::byte> bytes) = 0;
};

/// The name of something that can be downloaded.
struct IMoniker : Interface<IMoniker> {
    static constexpr Guid iid = standardId(0x16);

    virtual HResult GetDisplayName(std::u16string& name) = 0;
};

/// A download under way.
struct IBinding : Interface<IBinding> {
    static constexpr Guid iid = standardId(0x17);

    virtual HResult Abort() = 0;
};

/// Hears of a download, from the message loop: its start, any number of chunks, and its end.
struct IBindStatusCallback : Interface<IBindStatusCallback> {
    static constexpr Guid iid = standardId(0x18);

    virtual void OnStartBinding(IBinding& binding) = 0;
    /// A failure aborts the download.
    virtual HResult OnDataAvailable(std::span<const u8> bytes) = 0;
    /// Only success says that the chunks were the whole file.
    virtual void OnStopBinding(HResult result) = 0;
};

/// The service that downloads for the page. It alone knows the page's address, and decides what the page may reach.
struct IBindHost : Interface<IBindHost> {
    static constexpr Guid iid = standardId(0x19);

    virtual HResult CreateMoniker(std::u16string_view location, ComPtr<IMoniker>& moniker) = 0;
    /// Starts an asynchronous download of the newest version, past any cache. After a failure the callback hears
    /// nothing.
    virtual HResult MonikerBindToStorage(IMoniker& moniker, IBindStatusCallback& callback) = 0;
};

/// Has messages for the container's thread to handle.
struct MessageSource {
    /// Handles all that wait, without waiting for more.
    virtual void dispatchMessages() = 0;

protected:
    ~MessageSource() = default;
};

/// The service that stands in for a message queue that all of a thread's windows share, which X11 lacks.
struct IMessageLoop : Interface<IMessageLoop> {
    static constexpr Guid iid = standardId(0x1A);

    /// From now on the loop dispatches the source before every wait, and ends a wait when the descriptor is readable.
    virtual void Watch(int descriptor, MessageSource& source) = 0;
    virtual void Unwatch(MessageSource& source) = 0;
};

} // namespace velt
