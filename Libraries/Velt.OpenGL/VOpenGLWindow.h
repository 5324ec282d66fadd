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
    /// Also leaves the calling thread without a current context.
    void deleteWindow() override;

private:
    /// Makes the context current, and sends `init` and then `size` before it returns.
    bool createGLWindow(const std::string& title, platform::WindowSize size);
    bool startRendering();
    SharedContext exchangeContext(SharedContext context);

    std::mutex contextMutex_;
    SharedContext context_;
};

} // namespace velt
