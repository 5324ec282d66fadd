/*
 * Fills the class `OpenGL` with static methods that lead to OpenGL, to GLU and to the helpers in
 * `natives`. Each registration pairs a method name and its parameter names with a `native` object,
 * whose type alone says which function to call. `Forwarder` derives the signature from that
 * function, so a plain call needs no wrapper written by hand. GLEW's functions are reached through
 * a pointer that is fetched at the time of the call, whereas the others are called directly.
 * OpenGL's own functions act on the context that is current on the calling thread, so one has to
 * be made current first.
 */
#include "VOpenGL.h"

#include "EntryPoints.h"
#include "Natives.h"
#include "common/Members.h"

namespace velt {
namespace {

/// Calls a function, or what one of GLEW's pointers leads to, which `variable` gives. OpenGL's number types are
/// Velt's, so a plain wrapper takes its Velt types from the function that it wraps.
template <auto& function, class Pointer = std::decay_t<decltype(function)>>
struct Forwarder;

// Takes apart the type of a plain function, so that `operator()` has exactly its parameters and
// its result. For `glClearDepth`, `Parameters` is one double; for `glFrustum`, it is six.
template <auto& function, class Result, class... Parameters>
struct Forwarder<function, Result (*)(Parameters...)> {
    Result operator()(Parameters... arguments) const { return function(arguments...); }
};

/// What gives a reference to one of GLEW's pointers.
template <class Result, class... Parameters>
using EntryPointVariable = Result (*&(*)())(Parameters...);

// A function that returns a reference to a pointer also fits the specialization above, with no
// parameters and the pointer as its result. This one is more specialized, so the compiler prefers
// it, and the method gets the signature of the OpenGL function instead. For `glUniform1i`, that is
// two integers.
template <auto& variable, class Result, class... Parameters>
struct Forwarder<variable, EntryPointVariable<Result, Parameters...>> {
    // `variable()` runs at each call and not at registration. GLEW fills its pointers only once a
    // context is current, so a pointer copied while the methods are registered could still be
    // null.
    Result operator()(Parameters... arguments) const { return callEntryPoint(variable(), arguments...); }
};

// An empty object for each function, as the function is part of its type. `operator()` is not
// itself a template, so its parameter types can be read from it at registration.
template <auto& function>
constexpr Forwarder<function> native{};

} // namespace

void VOpenGL::loadImplementation()
{
    // The names in braces go by position and the types come from the forwarded function, so a list
    // must keep the order and the number of that function's parameters.
    Members members = membersOf<VOpenGL>();
    members.staticMethod(u"createContext", {u"graphics"}, native<natives::createContext>);
    members.staticMethod(u"deleteContext", {u"renderingContext"}, native<natives::deleteContext>);
    members.staticMethod(u"glAccum", {u"op", u"value"}, native<VELT_GRAPHICS(glAccum)>);
    members.staticMethod(u"glActiveTexture", {u"texture"}, native<VELT_GLEW(glActiveTexture)>);
    members.staticMethod(u"glAttachShader", {u"program", u"shader"}, native<VELT_GLEW(glAttachShader)>);
    members.staticMethod(u"glBegin", {u"mode"}, native<VELT_GRAPHICS(glBegin)>);
    members.staticMethod(u"glBindBuffer", {u"target", u"buffer"}, native<VELT_GLEW(glBindBuffer)>);
    members.staticMethod(u"glBindTexture", {u"target", u"texture"}, native<VELT_GRAPHICS(glBindTexture)>);
    members.staticMethod(u"glBlendFunc", {u"sfactor", u"dfactor"}, native<VELT_GRAPHICS(glBlendFunc)>);
    // The two overloads share a name and a number of arguments, so only the argument types, taken
    // from the two helpers, can tell them apart.
    members.staticMethod(u"glBufferData", {u"target", u"data", u"usage"}, native<natives::bufferData>);
    members.staticMethod(u"glBufferData", {u"target", u"dataSize", u"usage"}, native<natives::allocateBufferData>);
    members.staticMethod(u"glBufferSubData", {u"target", u"offset", u"data"}, native<natives::bufferSubData>);
    members.staticMethod(u"glCallList", {u"list"}, native<VELT_GRAPHICS(glCallList)>);
    members.staticMethod(u"glClear", {u"mask"}, native<VELT_GRAPHICS(glClear)>);
    members.staticMethod(u"glClearAccum", {u"red", u"green", u"blue", u"alpha"}, native<VELT_GRAPHICS(glClearAccum)>);
    members.staticMethod(u"glClearColor", {u"red", u"green", u"blue", u"alpha"}, native<VELT_GRAPHICS(glClearColor)>);
    members.staticMethod(u"glClearDepth", {u"depth"}, native<VELT_GRAPHICS(glClearDepth)>);
    members.staticMethod(u"glColor3f", {u"red", u"green", u"blue"}, native<VELT_GRAPHICS(glColor3f)>);
    members.staticMethod(u"glColor4f", {u"red", u"green", u"blue", u"alpha"}, native<VELT_GRAPHICS(glColor4f)>);
    members.staticMethod(u"glColorMaterial", {u"face", u"mode"}, native<VELT_GRAPHICS(glColorMaterial)>);
    members.staticMethod(u"glCompileShader", {u"shader"}, native<VELT_GLEW(glCompileShader)>);
    members.staticMethod(u"glCreateProgram", {}, native<VELT_GLEW(glCreateProgram)>);
    members.staticMethod(u"glCreateShader", {u"shaderType"}, native<VELT_GLEW(glCreateShader)>);
    // Unlike `glGenTextures`, this takes a target, because the textures get their type at once and
    // not when they are first bound.
    members.staticMethod(u"glCreateTextures", {u"target", u"n", u"textures"}, native<natives::createTextures>);
    members.staticMethod(u"glDeleteBuffers", {u"n", u"buffers"}, native<natives::deleteBuffers>);
    members.staticMethod(u"glDeleteProgram", {u"program"}, native<VELT_GLEW(glDeleteProgram)>);
    members.staticMethod(u"glDeleteShader", {u"shader"}, native<VELT_GLEW(glDeleteShader)>);
    members.staticMethod(u"glDeleteTextures", {u"n", u"textures"}, native<natives::deleteTextures>);
    members.staticMethod(u"glDepthFunc", {u"func"}, native<VELT_GRAPHICS(glDepthFunc)>);
    members.staticMethod(u"glDisable", {u"cap"}, native<VELT_GRAPHICS(glDisable)>);
    members.staticMethod(u"glDisableVertexAttribArray", {u"index"}, native<VELT_GLEW(glDisableVertexAttribArray)>);
    members.staticMethod(u"glDrawArrays", {u"mode", u"first", u"count"}, native<natives::drawArrays>);
    // OpenGL's own function has a fourth parameter, a pointer for the indices. It has no place in
    // this list, so a helper is registered instead of the function itself.
    members.staticMethod(u"glDrawElements", {u"mode", u"count", u"type"}, native<natives::drawElements>);
    members.staticMethod(u"glEnable", {u"cap"}, native<VELT_GRAPHICS(glEnable)>);
    members.staticMethod(u"glEnableVertexAttribArray", {u"index"}, native<VELT_GLEW(glEnableVertexAttribArray)>);
    members.staticMethod(u"glEnd", {}, native<VELT_GRAPHICS(glEnd)>);
    members.staticMethod(u"glEndList", {}, native<VELT_GRAPHICS(glEndList)>);
    members.staticMethod(u"glEvalMesh2", {u"mode", u"i1", u"i2", u"j1", u"j2"}, native<VELT_GRAPHICS(glEvalMesh2)>);
    members.staticMethod(u"glFrontFace", {u"mode"}, native<VELT_GRAPHICS(glFrontFace)>);
    // Multiplies the current matrix and does not replace it, so a projection that is set again
    // needs `glLoadIdentity` first. The same goes for `glOrtho` and `gluPerspective`.
    members.staticMethod(u"glFrustum", {u"left", u"right", u"bottom", u"top", u"zNear", u"zFar"},
                         native<VELT_GRAPHICS(glFrustum)>);
    members.staticMethod(u"glGenBuffers", {u"n", u"buffers"}, native<natives::genBuffers>);
    // The result is the first of a run of numbers: a range of 3 that gives 7 reserves 7, 8 and 9.
    // OpenGL gives 0 when it can reserve none.
    members.staticMethod(u"glGenLists", {u"range"}, native<VELT_GRAPHICS(glGenLists)>);
    members.staticMethod(u"glGenTextures", {u"n", u"textures"}, native<natives::genTextures>);
    members.staticMethod(u"glGetAttribLocation", {u"program", u"name"}, native<natives::getAttribLocation>);
    members.staticMethod(u"glGetUniformLocation", {u"program", u"name"}, native<natives::getUniformLocation>);
    members.staticMethod(u"glLightfv", {u"light", u"pname", u"params"}, native<natives::lightfv>);
    members.staticMethod(u"glLightModelfv", {u"pname", u"params"}, native<natives::lightModelfv>);
    members.staticMethod(u"glLinkProgram", {u"program"}, native<VELT_GLEW(glLinkProgram)>);
    members.staticMethod(u"glLoadIdentity", {}, native<VELT_GRAPHICS(glLoadIdentity)>);
    members.staticMethod(u"glLoadMatrix", {u"matrix"}, native<natives::loadMatrix>);
    members.staticMethod(
        u"glMap2d", {u"target", u"u1", u"u2", u"ustride", u"uorder", u"v1", u"v2", u"vstride", u"vorder", u"points"},
        native<natives::map2d>);
    // Sets the grid whose integer steps `glEvalMesh2` walks. With `un` 10, `u1` 0 and `u2` 1, step
    // 5 lies at 0.5.
    members.staticMethod(u"glMapGrid2d", {u"un", u"u1", u"u2", u"vn", u"v1", u"v2"},
                         native<VELT_GRAPHICS(glMapGrid2d)>);
    members.staticMethod(u"glMapGrid2f", {u"un", u"u1", u"u2", u"vn", u"v1", u"v2"},
                         native<VELT_GRAPHICS(glMapGrid2f)>);
    members.staticMethod(u"glMaterialf", {u"face", u"pname", u"param"}, native<VELT_GRAPHICS(glMaterialf)>);
    members.staticMethod(u"glMaterialfv", {u"face", u"pname", u"params"}, native<natives::materialfv>);
    members.staticMethod(u"glMatrixMode", {u"mode"}, native<VELT_GRAPHICS(glMatrixMode)>);
    members.staticMethod(u"glMultMatrix", {u"matrix"}, native<natives::multMatrix>);
    members.staticMethod(u"glNewList", {u"list", u"mode"}, native<VELT_GRAPHICS(glNewList)>);
    members.staticMethod(u"glNormal3f", {u"nx", u"ny", u"nz"}, native<VELT_GRAPHICS(glNormal3f)>);
    members.staticMethod(u"glOrtho", {u"left", u"right", u"bottom", u"top", u"zNear", u"zFar"},
                         native<VELT_GRAPHICS(glOrtho)>);
    // Changes how later image uploads are read. With OpenGL's initial unpack alignment of 4, a row
    // of three RGB pixels in bytes starts 12 bytes after the one before, although it holds only 9.
    members.staticMethod(u"glPixelStorei", {u"pname", u"param"}, native<VELT_GRAPHICS(glPixelStorei)>);
    members.staticMethod(u"glPopMatrix", {}, native<VELT_GRAPHICS(glPopMatrix)>);
    members.staticMethod(u"glPushMatrix", {}, native<VELT_GRAPHICS(glPushMatrix)>);
    members.staticMethod(u"glRotatef", {u"angle", u"x", u"y", u"z"}, native<VELT_GRAPHICS(glRotatef)>);
    members.staticMethod(u"glScalef", {u"x", u"y", u"z"}, native<VELT_GRAPHICS(glScalef)>);
    members.staticMethod(u"glShadeModel", {u"mode"}, native<VELT_GRAPHICS(glShadeModel)>);
    members.staticMethod(u"glShaderSource", {u"shader", u"source"}, native<natives::shaderSource>);
    members.staticMethod(
        u"glTexImage2D",
        {u"target", u"level", u"internalformat", u"width", u"height", u"border", u"format", u"type", u"data"},
        native<natives::texImage2D>);
    members.staticMethod(u"glTexParameteri", {u"target", u"pname", u"param"}, native<VELT_GRAPHICS(glTexParameteri)>);
    members.staticMethod(u"glTranslatef", {u"x", u"y", u"z"}, native<VELT_GRAPHICS(glTranslatef)>);
    // Writes to the program that `glUseProgram` has made current. For a sampler the value is the
    // number of the texture unit, such as 0, and not the constant that `glActiveTexture` takes.
    members.staticMethod(u"glUniform1i", {u"location", u"v0"}, native<VELT_GLEW(glUniform1i)>);
    members.staticMethod(u"glUniformMatrix4fv", {u"location", u"count", u"transpose", u"value"},
                         native<natives::uniformMatrix4fv>);
    members.staticMethod(u"glUseProgram", {u"program"}, native<VELT_GLEW(glUseProgram)>);
    members.staticMethod(u"glVertex3d", {u"x", u"y", u"z"}, native<VELT_GRAPHICS(glVertex3d)>);
    members.staticMethod(u"glVertex3f", {u"x", u"y", u"z"}, native<VELT_GRAPHICS(glVertex3f)>);
    // OpenGL declares the last parameter as a pointer, but reads it as a byte offset while a
    // buffer is bound. With three floats for a position and two for a texture coordinate, the
    // stride is 20 and the second attribute starts at 12.
    members.staticMethod(u"glVertexAttribPointer", {u"index", u"size", u"type", u"normalized", u"stride", u"offset"},
                         native<natives::vertexAttribPointer>);
    members.staticMethod(u"glViewport", {u"x", u"y", u"width", u"height"}, native<VELT_GRAPHICS(glViewport)>);
    members.staticMethod(u"gluDeleteQuadric", {u"state"}, native<natives::deleteQuadric>);
    members.staticMethod(u"gluLookAt",
                         {u"eyeX", u"eyeY", u"eyeZ", u"centerX", u"centerY", u"centerZ", u"upX", u"upY", u"upZ"},
                         native<VELT_GRAPHICS(gluLookAt)>);
    members.staticMethod(u"gluNewQuadric", {}, native<natives::newQuadric>);
    members.staticMethod(u"gluPerspective", {u"fovy", u"aspect", u"zNear", u"zFar"},
                         native<VELT_GRAPHICS(gluPerspective)>);
    // GLU identifies a quadric by a raw pointer, while a Velt program holds an object, so the
    // quadric functions go through helpers.
    members.staticMethod(u"gluQuadricDrawStyle", {u"quadObject", u"drawStyle"}, native<natives::quadricDrawStyle>);
    members.staticMethod(u"gluQuadricNormals", {u"quadObject", u"normals"}, native<natives::quadricNormals>);
    members.staticMethod(u"gluSphere", {u"quadricObj", u"radius", u"slices", u"stacks"}, native<natives::sphere>);
    members.staticMethod(u"makeCurrent", {u"graphics", u"renderingContext"}, native<natives::makeCurrent>);
    members.staticMethod(u"swapBuffers", {u"graphics"}, native<natives::swapBuffers>);
}

} // namespace velt
