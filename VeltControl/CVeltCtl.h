// The applet control. It downloads the file that its property VELT names, has its worker start VeltApplet, downloads
// whatever else that asks for, and keeps VeltApplet's windows as large as its own.
//
// The buffer belongs to the control's thread while `done` is clear, and to the worker while it is set. To take it back
// out of turn, the control stops the worker.
#pragma once

#include "VeltControl/Download.h"
#include "VeltControl/InPlaceControl.h"
#include "VeltControl/PersistentControl.h"
#include "VeltControl/TypeLibrary.h"
#include "VeltControl/VPluginActiveX.h"

namespace velt {

class CVeltCtl final : public ComObject<IVeltCtl, InPlaceControl, PersistentControl, IProvideClassInfo, IObjectSafety>,
                       private Download::Target {
public:
    /// A control starts no worker when it and the others in the process are this many.
    static constexpr i32 instanceLimit = 10;
    /// A longer download fails, so that one without an end can't take all memory.
    static constexpr std::size_t maxFileSize = std::size_t{256} << 20;

    explicit CVeltCtl(IUnknown* outer = nullptr) : ComObject(outer) {}
    ~CVeltCtl() override;

    HResult get_VELT(BStr& value) override;
    HResult put_VELT(const BStr& value) override;

    const InterfaceDescription& GetTypeInfo() override { return GetClassInfo().defaultInterface; }
    HResult GetIDsOfNames(std::u16string_view name, DispatchId& id) override;
    HResult Invoke(DispatchId id, InvokeKind kind, Variant& value) override;
    const ClassDescription& GetClassInfo() override { return veltControlLib.coclass; }
    HResult GetInterfaceSafetyOptions(const Guid& used, u32& supported) override;

    const VPluginActiveX& plugin() const { return plugin_; }

    // For the worker.
    /// Returns when the control's thread has started the download, or when the interruption is set.
    void requestFile(std::u16string_view name, const platform::Event& interruption);
    const platform::Event& done() const { return done_; }
    const std::vector<u8>& data() const { return data_; }

private:
    std::vector<MappedProperty> propertyMap() override;

    void onCreate() override;
    void onDestroy() override { plugin_.stopWorker(); }
    void onSize(platform::WindowSize size) override;
    void onCopyData(std::u16string_view name) override;
    void OnDraw(const Rect& bounds) override;

    bool onData(std::span<const u8> bytes) override;
    void discardData() override { data_.clear(); }

    void downloadCodeFile();
    void startDownload(const BStr& location);
    void startWorker();

    BStr velt_;
    VPluginActiveX plugin_{*this};
    std::vector<u8> data_;
    platform::Event done_;
    ComPtr<Download> download_;
    /// Whether a request has put another file in the place of the code file.
    bool codeFileDisplaced_ = false;
};

} // namespace velt
