#include "platform/x11/GLContext.h"

#include "platform/x11/GLVisual.h"
#include "platform/x11/GraphicsStack.h"
#include "platform/x11/NativeWindow.h"
#include "platform/x11/Visuals.h"

#include <utility>

#include <GL/glx.h>

namespace velt::platform {
namespace {

/// Empty when there is no such window.
std::optional<XVisualInfo> visualOf(Display* display, WindowId window)
{
    XWindowAttributes attributes;
    if (!VELT_GRAPHICS(XGetWindowAttributes)(display, window, &attributes))
        return std::nullopt;
    return describeVisual(display, VELT_GRAPHICS(XVisualIDFromVisual)(attributes.visual));
}

void paintBackgroundWhite(WindowId window)
{
    const auto connection = DisplayConnection::shared();
    if (const auto visual = connection ? visualOf(connection->display(), window) : std::nullopt) {
        VELT_GRAPHICS(XSetWindowBackground)(connection->display(), window, whiteOf(*visual));
        VELT_GRAPHICS(XSync)(connection->display(), False);
    }
}

} // namespace

std::mutex glxMutex;

/// A thread that ends lets go of its context, so that another can take it.
class GLContext::ThreadBinding {
public:
    ~ThreadBinding() { release(); }

    bool release() { return !context || std::exchange(context, nullptr)->detach(); }

    std::shared_ptr<GLContext> context;
    WindowId window = 0;
};

GLContext::ThreadBinding& GLContext::bindingOfThisThread()
{
    thread_local ThreadBinding binding;
    return binding;
}

std::shared_ptr<GLContext> GLContext::create(WindowId window)
{
    const auto connection = DisplayConnection::shared();
    if (!connection)
        return nullptr;
    auto visual = visualOf(connection->display(), window);
    if (!visual || !isOpenGLVisual(*connection, visual->visualid))
        return nullptr;
    const std::lock_guard lock(glxMutex);
    GLXContext handle = VELT_GRAPHICS(glXCreateContext)(connection->display(), &*visual, nullptr, True);
    return handle ? std::make_shared<GLContext>(connection, handle) : nullptr;
}

bool GLContext::makeCurrent(WindowId window, const std::shared_ptr<GLContext>& context)
{
    ThreadBinding& binding = bindingOfThisThread();
    const bool windowExists = sizeOfWindow(*context->connection_, window).has_value();
    // Programs do this before every frame.
    if (windowExists && binding.context == context && binding.window == window)
        return true;
    if (!binding.release() || !windowExists || !context->attach(window))
        return false;
    binding.context = context;
    binding.window = window;
    return true;
}

bool GLContext::releaseCurrent(WindowId window)
{
    if (window)
        paintBackgroundWhite(window);
    return bindingOfThisThread().release();
}

GLContext::GLContext(std::shared_ptr<DisplayConnection> connection, GLXContext handle)
    : connection_(std::move(connection)), handle_(handle)
{
}

GLContext::~GLContext()
{
    const std::lock_guard lock(glxMutex);
    if (handle_)
        VELT_GRAPHICS(glXDestroyContext)(connection_->display(), handle_);
}

bool GLContext::destroy()
{
    if (ThreadBinding& binding = bindingOfThisThread(); binding.context.get() == this)
        binding.release();
    const std::lock_guard lock(glxMutex);
    if (!handle_ || isCurrent_)
        return false;
    VELT_GRAPHICS(glXDestroyContext)(connection_->display(), std::exchange(handle_, nullptr));
    return true;
}

bool GLContext::attach(WindowId window)
{
    const std::lock_guard lock(glxMutex);
    if (!handle_ || isCurrent_)
        return false;
    VELT_GRAPHICS(XSetWindowBackgroundPixmap)(connection_->display(), window, None);
    return isCurrent_ = VELT_GRAPHICS(glXMakeCurrent)(connection_->display(), window, handle_);
}

bool GLContext::detach()
{
    const std::lock_guard lock(glxMutex);
    isCurrent_ = false;
    return VELT_GRAPHICS(glXMakeCurrent)(connection_->display(), None, nullptr);
}

bool swapBuffers(WindowId window)
{
    const auto connection = DisplayConnection::shared();
    if (!connection || !sizeOfWindow(*connection, window))
        return false;
    const std::lock_guard lock(glxMutex);
    VELT_GRAPHICS(glXSwapBuffers)(connection->display(), window);
    return true;
}

} // namespace velt::platform
