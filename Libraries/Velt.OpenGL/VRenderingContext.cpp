/*
 * Turns graphics into a window number, creates a context for a window, and makes a context current
 * or lets it go.
 */
#include "VRenderingContext.h"

#include "EntryPoints.h"

namespace velt {

platform::WindowId windowOf(const VGraphics* graphics)
{
    return graphics && graphics->deviceContext() ? graphics->deviceContext()->window : 0;
}

SharedContext createRenderingContext(platform::WindowId window)
{
    SharedContext context = platform::GLContext::create(window);
    if (!context)
        runtimeError(u"ERROR OCCURED WHILE CREATING AN OPENGL RENDERING CONTEXT");
    return context;
}

bool activateContext(platform::WindowId window, const SharedContext& context)
{
    if (!context)
        return platform::GLContext::releaseCurrent(window);
    if (!platform::GLContext::makeCurrent(window, context))
        return false;
    // Only now is a context current, which GLEW needs in order to look up its functions.
    resolveEntryPoints();
    return true;
}

} // namespace velt
