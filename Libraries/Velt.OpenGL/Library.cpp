// Velt.OpenGL: the namespace `Library.OpenGL`, with which programs open windows and draw.
#include "Constants.h"
#include "VGLObject.h"
#include "VGLUquadric.h"
#include "VOpenGL.h"
#include "VOpenGLWindow.h"
#include "VRenderingContext.h"
#include "common/Members.h"
#include "common/MissingGraphics.h"
#include "common/VMatrix.h"

namespace velt {
namespace {

/// Leaves no context of this run current on the thread that shuts the runtime down.
ShutdownHook shutdownHook;

/// Other libraries provide these classes, and may come later in the load order.
bool neededClassesExist()
{
    if (!classOf<VBaseWindow>())
        return false;
    if (!classOf<VComponent>())
        return runtimeError(u"NULL COMPONENT CLASS POINTER ENCOUNTERED");
    if (!classOf<VGraphics>())
        return runtimeError(u"NULL GRAPHICS CLASS POINTER ENCOUNTERED");
    return classOf<VMatrix3d>() && classOf<VMatrix4d>();
}

/// Null leaves nothing behind, so that a later pass may try again.
VNamespace* createNamespace()
{
    VNamespace* library = libManager->findGlobalNamespace(u"Library");
    if (!library || !libManager->getClass(libManager->classId_Object()))
        return nullptr;
    return libManager->createChildNamespace(library, u"OpenGL");
}

} // namespace

VELT_EXPORT int loadNames()
{
    if (!neededClassesExist())
        return askAgainLater;
    VNamespace* openGL = createNamespace();
    if (!openGL)
        return askAgainLater;
    const u32 object = libManager->classId_Object();
    libManager->createClass(openGL, u"GLObject", object, createObject<VGLObject>);
    libManager->createClass(openGL, u"GLUquadric", object, createObject<VGLUquadric>);
    libManager->createClass(openGL, u"OpenGL", object, createObject<VOpenGL>);
    libManager->createClass(openGL, u"OpenGLWindow", classIdOf<VBaseWindow>(), createObject<VOpenGLWindow>);
    libManager->createClass(openGL, u"RenderingContext", object, createObject<VRenderingContext>);
    return namesLoaded;
}

VELT_EXPORT int loadImplementation()
{
    reportMissingGraphicsAsRuntimeErrors();
    VGLObject::loadImplementation();
    declareConstants(classOf<VOpenGL>());
    VOpenGL::loadImplementation();
    VOpenGLWindow::loadImplementation();
    membersOf<VGLUquadric>().constructor({}, [](VGLUquadric&) {});
    membersOf<VRenderingContext>().constructor({}, [](VRenderingContext&) {});
    shutdownHook.declareIn(classOf<VOpenGL>());
    return 0;
}

VELT_EXPORT int initStaticAttributes()
{
    setConstants();
    shutdownHook.install([] { platform::GLContext::releaseCurrent(); });
    return 0;
}

} // namespace velt
