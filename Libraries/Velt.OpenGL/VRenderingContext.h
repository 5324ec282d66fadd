// The native object of `RenderingContext`, and the steps with contexts that `OpenGL` and `OpenGLWindow` share.
#pragma once

#include "platform/x11/GLContext.h"
#include "velt/VGraphics.h"

namespace velt {

using SharedContext = std::shared_ptr<platform::GLContext>;

/// Copies share the context, so all of them see that it has been deleted. One that is never deleted goes when no
/// object refers to it and no thread has it current.
class VRenderingContext : public VObject {
public:
    static constexpr const char16_t* className = u"Library.OpenGL.RenderingContext";

    explicit VRenderingContext(VClass* cls, SharedContext context = nullptr)
        : VObject(cls), context_(std::move(context))
    {
    }
    VRenderingContext(const VRenderingContext& source, ObjectMap* objectMap)
        : VObject(source, objectMap), context_(source.context_)
    {
    }

    VObject* copy(ObjectMap* objectMap) const override { return new VRenderingContext(*this, objectMap); }
    std::u16string getText() const override { return u"RenderingContext"; }

    /// Null for an object that the program made with `new`.
    const SharedContext& context() const { return context_; }

private:
    const SharedContext context_;
};

/// 0 for null, and for graphics without a device context.
platform::WindowId windowOf(const VGraphics* graphics);

/// Reports its failure, and gives null then.
SharedContext createRenderingContext(platform::WindowId window);

/// Makes the context the calling thread's, or leaves the thread without one when it is null.
bool activateContext(platform::WindowId window, const SharedContext& context);

} // namespace velt
