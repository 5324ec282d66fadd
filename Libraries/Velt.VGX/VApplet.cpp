/*
 * Lists the applets that pin themselves on construction, so that `unpinAll` can find and release
 * them.
 */
#include "VApplet.h"

#include "velt/VLibInterface.h"

#include <mutex>
#include <unordered_set>

namespace velt {
namespace {

std::mutex appletsMutex;
std::unordered_set<VApplet*> applets;

} // namespace

VApplet::VApplet(VClass* cls) : VAppletBase(cls)
{
    libManager->pinObject(this);
    const std::lock_guard lock(appletsMutex);
    applets.insert(this);
}

VApplet::~VApplet()
{
    const std::lock_guard lock(appletsMutex);
    // A copy was never entered in the set, and erasing it then does nothing.
    applets.erase(this);
}

u32 VApplet::onFocusEvent(u32 focus)
{
    focused_ = focus;
    return 0;
}

void VApplet::unpinAll()
{
    const std::lock_guard lock(appletsMutex);
    for (VApplet* applet : applets) {
        // The runtime may have unpinned this one already.
        if (applet->hasFlag(OBJECT_PINNED))
            libManager->unpinObject(applet);
    }
}

} // namespace velt
