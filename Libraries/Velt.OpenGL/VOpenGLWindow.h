// The native object of `OpenGLWindow`: a top-level window with a rendering context of its own.
#pragma once

#include "VRenderingContext.h"
#include "common/VBaseWindow.h"

namespace velt {

class VOpenGLWindow : public VBaseWindow {
public:
    static constexpr const char16_t* className = u"Library.OpenGL.OpenGLWindow";

    using VBaseWindow::VBaseWindow;

    static void loadImplementation();

    std::u16string getText() const override { return u"OpenGLWindow"; }
    /// First gives the window its context, and makes that current.
    u32 callInitVirtualCallback() override;
    /// Also leaves the calling thread without a current context.
    void deleteWindow() override;

private:
    /// Sends `init` and then `size` before it returns.
    bool createGLWindow(const std::string& title, platform::WindowSize size);
    bool startRendering();
    SharedContext exchangeContext(SharedContext context);

    bool renderingStarted_ = false;
    std::mutex contextMutex_;
    SharedContext context_;
};

} // namespace velt
