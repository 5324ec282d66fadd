#include "platform/x11/Embedding.h"

#include "platform/x11/GraphicsStack.h"

#include <algorithm>
#include <iterator>

#include <X11/Xlib.h>

namespace velt::platform {

std::vector<WindowId> childrenOf(const DisplayConnection& connection, WindowId window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!VELT_GRAPHICS(XQueryTree)(connection.display(), window, &root, &parent, &children, &count))
        return {};
    std::vector<WindowId> ids(children, children + count);
    VELT_GRAPHICS(XFree)(children);
    return ids;
}

std::vector<WindowId> descendantsOf(const DisplayConnection& connection, WindowId window)
{
    std::vector<WindowId> found = childrenOf(connection, window);
    for (std::size_t next = 0; next < found.size(); ++next)
        std::ranges::copy(childrenOf(connection, found[next]), std::back_inserter(found));
    return found;
}

void placeWindow(const DisplayConnection& connection, WindowId window, Point corner, WindowSize size)
{
    Display* display = connection.display();
    const WindowSize atLeastOne{std::max(size.width, 1), std::max(size.height, 1)};
    VELT_GRAPHICS(XMoveResizeWindow)(display, window, corner.x, corner.y, atLeastOne.width, atLeastOne.height);
    VELT_GRAPHICS(XClearArea)(display, window, 0, 0, 0, 0, True);
    VELT_GRAPHICS(XFlush)(display);
}

void giveFocus(const DisplayConnection& connection, WindowId window)
{
    VELT_GRAPHICS(XSetInputFocus)(connection.display(), window, RevertToParent, CurrentTime);
}

void drawCentredText(const DisplayConnection& connection, WindowId window, Point anchor, std::string_view text)
{
    Display* display = connection.display();
    const int length = static_cast<int>(text.size());
    GC context = VELT_GRAPHICS(XCreateGC)(display, window, 0, nullptr);
    // A library that lacks one of the functions below throws, and the context is freed all the same.
    try {
        if (XFontStruct* font = VELT_GRAPHICS(XQueryFont)(display, VELT_GRAPHICS(XGContextFromGC)(context))) {
            const int left = anchor.x - VELT_GRAPHICS(XTextWidth)(font, text.data(), length) / 2;
            VELT_GRAPHICS(XDrawString)(display, window, context, left, anchor.y, text.data(), length);
            VELT_GRAPHICS(XFreeFontInfo)(nullptr, font, 1);
        }
    } catch (...) {
        VELT_GRAPHICS(XFreeGC)(display, context);
        throw;
    }
    VELT_GRAPHICS(XFreeGC)(display, context);
}

} // namespace velt::platform
