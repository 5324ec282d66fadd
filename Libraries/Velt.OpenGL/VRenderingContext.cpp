#include "VRenderingContext.h"

#include "EntryPoints.h"

#include <mutex>

namespace velt {
namespace {

/// A new connection would give new windows the ids of deleted ones, which a program's old `Graphics` still name. So the
/// one that has served a context stays open for the rest of the run.
void keepForRun(std::shared_ptr<platform::DisplayConnection> connection)
{
    static std::mutex mutex;
    static std::shared_ptr<platform::DisplayConnection> kept;

    const std::lock_guard lock(mutex);
    kept = std::move(connection);
}

} // namespace

platform::WindowId windowOf(const VGraphics* graphics)
{
    return graphics && graphics->deviceContext() ? graphics->deviceContext()->window : 0;
}

SharedContext createRenderingContext(platform::WindowId window)
{
    SharedContext context = platform::GLContext::create(window);
    if (context)
        keepForRun(platform::DisplayConnection::shared());
    else
        runtimeError(u"ERROR OCCURED WHILE CREATING AN OPENGL RENDERING CONTEXT");
    return context;
}

bool activateContext(platform::WindowId window, const SharedContext& context)
{
    if (!context)
        return platform::GLContext::releaseCurrent(window);
    if (!platform::GLContext::makeCurrent(window, context))
        return false;
    resolveEntryPoints();
    return true;
}

void endRendering()
{
    platform::GLContext::releaseCurrent();
    keepForRun(nullptr);
}

} // namespace velt
