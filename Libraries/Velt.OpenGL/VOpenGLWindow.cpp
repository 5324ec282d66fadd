#include "VOpenGLWindow.h"

#include "common/Members.h"
#include "platform/x11/GLVisual.h"

#include <utility>

namespace velt {

void VOpenGLWindow::loadImplementation()
{
    Members members = membersOf<VOpenGLWindow>();
    members.constructor({u"title", u"sizeX", u"sizeY"},
                        [](VOpenGLWindow& self, StringArgument title, i32 sizeX, i32 sizeY) {
                            if (!libManager->canOpenWindow())
                                throw NativeFailure{u"MAXIMUM NUMBER OF WINDOWS EXCEEDED"};
                            if (!self.createGLWindow(title.utf8(), {sizeX, sizeY}))
                                throw NativeFailure{u"FAILED TO CREATE WINDOW"};
                        });
    members.method(u"swapBuffers", {},
                   [](VOpenGLWindow& self) { return platform::swapBuffers(windowOf(self.graphics())); });
}

bool VOpenGLWindow::createGLWindow(const std::string& title, platform::WindowSize size)
{
    const auto connection = platform::DisplayConnection::shared();
    // Chosen beforehand, since a library that it loads may be missing, and g++ 12 misunwinds an aggregate that a
    // throwing member leaves half built.
    const unsigned long visual = connection ? platform::chooseGLVisual(*connection) : 0;
    const bool isOpen = connection && openWindow(connection, {title, size, 0, visual});
    try {
        if (isOpen && send(ComponentEvent::Init))
            sendInitialSize();
    } catch (const NativeFailure&) {
        // A graphics library that the context needs is missing, and the program stops with a window less.
        deleteWindow();
        throw;
    }
    // A failure in an event method has been reported, and stops the program as soon as the constructor returns.
    if (isOpen && renderingStarted_)
        return true;
    deleteWindow();
    return runtimeError(u"ERROR CREATING WINDOW");
}

u32 VOpenGLWindow::callInitVirtualCallback()
{
    renderingStarted_ = startRendering();
    return renderingStarted_ ? VBaseWindow::callInitVirtualCallback() : NATIVE_ERROR;
}

bool VOpenGLWindow::startRendering()
{
    const platform::WindowId target = windowOf(graphics());
    if (!target)
        return runtimeError(u"ERROR RETRIEVING GRAPHICS CONTEXT");
    const SharedContext context = createRenderingContext(target);
    if (!context)
        return runtimeError(u"ERROR CREATING AN OPENGL RENDERING CONTEXT");
    exchangeContext(context);
    return activateContext(target, context) || runtimeError(u"ERROR ACTIVATING THE OPENGL RENDERING CONTEXT");
}

void VOpenGLWindow::deleteWindow()
{
    // When the context is current on another thread, it goes once that thread lets go of it.
    if (exchangeContext(nullptr) && !platform::GLContext::releaseCurrent())
        runtimeError(u"ERROR SETTING CURRENT OPENGL CONTEXT TO NULL");
    VBaseWindow::deleteWindow();
}

SharedContext VOpenGLWindow::exchangeContext(SharedContext context)
{
    const std::lock_guard lock(contextMutex_);
    return std::exchange(context_, std::move(context));
}

} // namespace velt
