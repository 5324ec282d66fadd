#include "platform/x11/GLVisual.h"

#include "platform/x11/GLContext.h"
#include "platform/x11/GraphicsStack.h"
#include "platform/x11/Visuals.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include <GL/glx.h>

namespace velt::platform {
namespace {

constexpr int wantedColourBits = 32;
constexpr int wantedDepthBits = 32;

int property(Display* display, XVisualInfo visual, int name)
{
    int value = 0;
    return VELT_GRAPHICS(glXGetConfig)(display, &visual, name, &value) == Success ? value : 0;
}

/// Call it with `glxMutex` held, on a display that has GLX.
bool isOfUse(Display* display, const XVisualInfo& visual)
{
    const auto get = [&](int name) { return property(display, visual, name); };
    return get(GLX_USE_GL) && get(GLX_RGBA) && get(GLX_DOUBLEBUFFER);
}

bool hasGLX(Display* display)
{
    int errorBase = 0;
    int eventBase = 0;
    return VELT_GRAPHICS(glXQueryExtension)(display, &errorBase, &eventBase);
}

/// Smaller is better, and what comes first matters most. The first entry says that the visual is of no use.
auto distanceFromWanted(Display* display, const XVisualInfo& visual)
{
    const auto get = [&](int name) { return property(display, visual, name); };
    return std::tuple(!isOfUse(display, visual),
                      // A visual that is deeper than the screen lets the desktop shine through.
                      visual.depth != VELT_GRAPHICS(XDefaultDepth)(display, visual.screen), get(GLX_SAMPLES),
                      std::abs(get(GLX_DEPTH_SIZE) - wantedDepthBits),
                      std::abs(get(GLX_BUFFER_SIZE) - wantedColourBits),
                      // Without an accumulation buffer, glAccum would do nothing.
                      get(GLX_ACCUM_RED_SIZE) == 0);
}

} // namespace

unsigned long chooseGLVisual(const DisplayConnection& connection)
{
    Display* display = connection.display();
    XVisualInfo wanted{};
    wanted.screen = VELT_GRAPHICS(XDefaultScreen)(display);
    wanted.c_class = TrueColor;
    const std::vector<XVisualInfo> visuals = matchingVisuals(display, VisualScreenMask | VisualClassMask, wanted);
    const std::lock_guard lock(glxMutex);
    if (visuals.empty() || !hasGLX(display))
        return 0;
    const auto distance = [display](const XVisualInfo& visual) { return distanceFromWanted(display, visual); };
    const XVisualInfo best = std::ranges::min(visuals, {}, distance);
    return std::get<0>(distance(best)) ? 0 : best.visualid;
}

bool isOpenGLVisual(const DisplayConnection& connection, unsigned long visual)
{
    Display* display = connection.display();
    const std::lock_guard lock(glxMutex);
    return hasGLX(display) && isOfUse(display, describeVisual(display, visual));
}

} // namespace velt::platform
