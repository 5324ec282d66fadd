// The functions that came after OpenGL 1.1. GLEW holds a pointer for each, which is null until a context has been
// current, and stays null when the driver lacks the function.
#pragma once

#include "velt/Native.h"

#include "platform/x11/GraphicsStack.h"

#include <GL/glew.h>

namespace velt {

/// Call it with a context current. GLEW's pointers serve every context, so only the first success has an effect.
void resolveEntryPoints();
bool entryPointsAreResolved();

/// Stops the program when there is no such function. `entryPoint` is not read while another thread may be writing it.
template <class Result, class... Parameters>
Result callEntryPoint(Result (*const& entryPoint)(Parameters...), std::type_identity_t<Parameters>... arguments)
{
    if (!entryPointsAreResolved() || !entryPoint)
        throw NativeFailure{u"OPENGL FUNCTION NOT AVAILABLE: NO RENDERING CONTEXT PROVIDES IT"};
    return entryPoint(arguments...);
}

/// One integer of the current context's state. It is 0 wherever OpenGL gives no answer, as it does without a context.
GLint integerState(GLenum name);

} // namespace velt
