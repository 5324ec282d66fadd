/*
 * Tells a control about its window and leads it to the page's services, while the container drives
 * the loop in turns. Through `QueryService` a control reaches the downloads or the loop, where it
 * adds its message sources. `dispatch` serves both, and `wait` sleeps on the descriptors of both.
 */
#include "velt-page/PageSite.h"

namespace velt {

PageSite::PageSite(const Page& page, u32 window, const Rect& position)
    : bindHost_(makeComObject<BindHost>(page)), window_(window), position_(position)
{
}

HResult PageSite::GetWindow(u32& window)
{
    window = window_;
    return HResult::Ok;
}

HResult PageSite::GetWindowContext(Rect& position)
{
    position = position_;
    return HResult::Ok;
}

HResult PageSite::QueryService(const Guid& service, const Guid& wanted, void** object)
{
    if (service == IBindHost::iid)
        return bindHost_->QueryInterface(wanted, object);
    if (service == IMessageLoop::iid)
        return QueryInterface(wanted, object);
    *object = nullptr;
    return HResult::NoInterface;
}

void PageSite::Unwatch(MessageSource& source)
{
    // Removes every entry of the source, whatever its descriptor. The list holds plain pointers,
    // so a source must be taken out before it is destroyed.
    std::erase_if(watched_, [&](const Watched& watched) { return watched.source == &source; });
}

void PageSite::dispatch()
{
    // A source may add and remove others, which would leave an iterator dangling.
    for (std::size_t index = 0; index < watched_.size(); ++index)
        watched_[index].source->dispatchMessages();
    bindHost_->advance();
}

void PageSite::wait(std::chrono::milliseconds timeout, std::vector<int> descriptors)
{
    for (const Watched& watched : watched_)
        descriptors.push_back(watched.descriptor);
    bindHost_->wait(descriptors, timeout);
}

} // namespace velt
