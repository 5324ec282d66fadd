#include "platform/x11/Embedding.h"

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
    if (!XQueryTree(connection.display(), window, &root, &parent, &children, &count))
        return {};
    std::vector<WindowId> ids(children, children + count);
    XFree(children);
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
    XMoveResizeWindow(display, window, corner.x, corner.y, std::max(size.width, 1), std::max(size.height, 1));
    XClearArea(display, window, 0, 0, 0, 0, True);
    XFlush(display);
}

void giveFocus(const DisplayConnection& connection, WindowId window)
{
    XSetInputFocus(connection.display(), window, RevertToParent, CurrentTime);
}

void drawCentredText(const DisplayConnection& connection, WindowId window, Point anchor, std::string_view text)
{
    Display* display = connection.display();
    const int length = static_cast<int>(text.size());
    GC context = XCreateGC(display, window, 0, nullptr);
    if (XFontStruct* font = XQueryFont(display, XGContextFromGC(context))) {
        const int left = anchor.x - XTextWidth(font, text.data(), length) / 2;
        XDrawString(display, window, context, left, anchor.y, text.data(), length);
        XFreeFontInfo(nullptr, font, 1);
    }
    XFreeGC(display, context);
}

} // namespace velt::platform
