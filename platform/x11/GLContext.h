// OpenGL rendering contexts, and their binding to a thread and a window.
#pragma once

#include "platform/x11/DisplayConnection.h"

struct __GLXcontextRec;

namespace velt::platform {

/// Held for every call of GLX, whose drivers set up and search their tables of displays and windows without a lock.
extern std::mutex glxMutex;

/// A thread shares the ownership of its current context, so a context is never freed under a thread that draws.
class GLContext {
public:
    /// A context for windows with the visual of this one. Null when the window is gone or OpenGL can't draw into it.
    static std::shared_ptr<GLContext> create(WindowId window);

    /// Binds the context to the calling thread and the window, whose background is then no longer painted. On failure,
    /// as for a context that is destroyed or current on another thread, the thread is left without a context.
    static bool makeCurrent(WindowId window, const std::shared_ptr<GLContext>& context);
    /// Leaves the calling thread without a context. The window, if one is given, gets its white background back.
    static bool releaseCurrent(WindowId window = 0);

    GLContext(std::shared_ptr<DisplayConnection> connection, __GLXcontextRec* handle);
    ~GLContext();

    /// Frees the context now. Gives false when that has been done before, or when another thread has it current.
    bool destroy();

private:
    class ThreadBinding;

    static ThreadBinding& bindingOfThisThread();
    bool attach(WindowId window);
    bool detach();

    const std::shared_ptr<DisplayConnection> connection_;
    // Both are guarded by `glxMutex`.
    __GLXcontextRec* handle_;
    bool isCurrent_ = false;
};

/// Shows what has been drawn for the window. Gives false when there is no such window.
bool swapBuffers(WindowId window);

} // namespace velt::platform
