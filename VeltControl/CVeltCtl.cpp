/*
 * Downloads the file that the VELT property names and has a worker start VeltApplet with it. A new
 * property value or a request from the worker starts a download, which replaces the previous one,
 * fills data_ through onData and sets done_ at its end. The worker's requests pass through the
 * window, so that the control's thread starts the download.
 */
#include "VeltControl/CVeltCtl.h"

#include "platform/x11/Embedding.h"

#include <algorithm>

namespace velt {
namespace {

bool equalsIgnoringCase(std::u16string_view left, std::u16string_view right)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; };
    return std::ranges::equal(left, right, {}, lower, lower);
}

} // namespace

CVeltCtl::~CVeltCtl()
{
    // Virtual calls made from here still reach this class's overrides, such as onDestroy, which
    // stops the worker; from a base destructor they would not.
    InPlaceDeactivate();
    if (download_)
        download_->cancel();
}

HResult CVeltCtl::get_VELT(BStr& value)
{
    value = velt_;
    return HResult::Ok;
}

HResult CVeltCtl::put_VELT(const BStr& value)
{
    // A VeltApplet that is still loading was started for the old location and must get nothing of the new one.
    const bool wasLoading = plugin_.stopWorker();
    velt_ = value;
    // This clears data_, which the worker could still be reading had it not been stopped above.
    downloadCodeFile();
    if (wasLoading)
        startWorker();
    return HResult::Ok;
}

HResult CVeltCtl::GetIDsOfNames(std::u16string_view name, DispatchId& id)
{
    for (const PropertyDescription& property : GetTypeInfo().properties)
        if (equalsIgnoringCase(property.name, name)) {
            id = property.id;
            return HResult::Ok;
        }
    return HResult::MemberNotFound;
}

HResult CVeltCtl::Invoke(DispatchId id, InvokeKind kind, Variant& value)
{
    if (id != veltProperty.id)
        return HResult::MemberNotFound;
    // Every kind other than PropertyGet counts as a put, and a value that holds no string gives
    // TypeMismatch.
    if (kind == InvokeKind::PropertyGet)
        return get_VELT(value.emplace<BStr>());
    const BStr* text = std::get_if<BStr>(&value);
    return text ? put_VELT(*text) : HResult::TypeMismatch;
}

HResult CVeltCtl::GetInterfaceSafetyOptions(const Guid& used, u32& supported)
{
    const bool isAnswered = findAmongBases(used) != nullptr;
    supported = isAnswered ? safeForUntrustedCaller : 0;
    return isAnswered ? HResult::Ok : HResult::NoInterface;
}

// Loading VELT goes through put_VELT, so it starts the download just as an assignment does, while
// the two extents are simply stored.
std::vector<CVeltCtl::MappedProperty> CVeltCtl::propertyMap()
{
    const auto number = [](std::u16string_view name, u32& field) {
        return MappedProperty{name, field, [&field](const Variant& value) { field = std::get<u32>(value); }};
    };
    return {number(u"_cx", extent().cx),
            number(u"_cy", extent().cy),
            {veltProperty.name, velt_, [this](const Variant& value) { put_VELT(std::get<BStr>(value)); }}};
}

void CVeltCtl::onCreate()
{
    // If a request has replaced the code file in data_, a new worker would otherwise start with
    // the wrong file.
    if (codeFileDisplaced_)
        downloadCodeFile();
    startWorker();
}

void CVeltCtl::onSize(platform::WindowSize size)
{
    for (const platform::WindowId descendant : descendantsOf(window().connection(), window().handle()))
        placeWindow(window().connection(), descendant, {0, 0}, size);
}

void CVeltCtl::OnDraw(const Rect& bounds)
{
    const platform::Point centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    drawCentredText(window().connection(), window().handle(), centre, "VeltCtl");
}

void CVeltCtl::requestFile(std::u16string_view name, const platform::Event& interruption)
{
    // Cleared before the request goes out, or the worker could find it still set for the previous
    // file and take the old bytes for the new ones.
    done_.reset();
    window().sendCopyData(name, interruption);
}

void CVeltCtl::onCopyData(std::u16string_view name)
{
    codeFileDisplaced_ = true;
    startDownload(std::u16string(name));
}

bool CVeltCtl::onData(std::span<const u8> bytes)
try {
    // The subtraction can't wrap, because data_ never grows past the limit. With 255 MiB held, a
    // chunk of 1 MiB still fits and one byte more is refused.
    if (bytes.size() > maxFileSize - data_.size())
        return false;
    // An empty chunk marks the end of the file and hands the buffer to the worker.
    if (bytes.empty())
        done_.set();
    else
        data_.insert(data_.end(), bytes.begin(), bytes.end());
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

void CVeltCtl::downloadCodeFile()
{
    codeFileDisplaced_ = false;
    startDownload(velt_);
}

void CVeltCtl::startDownload(const BStr& location)
{
    if (download_)
        download_->cancel();
    // Takes the buffer back from the worker before the next step empties it.
    done_.reset();
    data_.clear();
    download_ = makeComObject<Download>(static_cast<Download::Target&>(*this));
    download_->start(clientSite(), location);
}

void CVeltCtl::startWorker()
{
    // At the limit the control stays without a worker and reports nothing. An unset location is
    // passed on as an empty string.
    if (pluginInstanceCount < instanceLimit)
        plugin_.startWorker(window().handle(), velt_.value_or(u""));
}

} // namespace velt
