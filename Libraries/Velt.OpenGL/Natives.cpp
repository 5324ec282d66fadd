/*
 * Stands between a program's arrays and OpenGL's raw pointers. The helpers at the top turn an
 * array into a pointer once its length is known to suffice, and throw `NativeFailure` otherwise,
 * so a failed check ends a method before its OpenGL call. Functions newer than OpenGL 1.1 go
 * through `callEntryPoint`, the older ones and GLU through `VELT_GRAPHICS`. Draw calls, texture
 * images and evaluator maps depend on OpenGL state or on several arguments at once, so their sizes
 * are worked out in `DrawChecks`, `PixelData` and `Evaluators`.
 */
#include "Natives.h"

#include "DrawChecks.h"
#include "EntryPoints.h"
#include "Evaluators.h"
#include "PixelData.h"
#include "common/Members.h"

#include <algorithm>

namespace velt::natives {
namespace {

platform::WindowId requireWindow(const VGraphics& graphics)
{
    const platform::WindowId window = windowOf(&graphics);
    return window ? window : throw NativeFailure{u"FAILED TO GET A GENERIC GRAPHICS CONTEXT POINTER"};
}

const void* bytesOf(AnyArray data)
{
    return data.byteSize() != 0 ? data.data() : throw NativeFailure{u"'DATA' ARRAY IS EMPTY"};
}

/// One extension's target makes the given address the buffer's own memory, which OpenGL would use long after the call.
u32 targetThatCopies(u32 target)
{
    if (target == GL_EXTERNAL_VIRTUAL_MEMORY_BUFFER_AMD)
        throw NativeFailure{u"A BUFFER CANNOT LIE IN THE PROGRAM'S MEMORY"};
    return target;
}

// Accepts arrays longer than `count`. The result points at the array's own elements, so
// `genBuffers` and its like have OpenGL write the new names straight into the program's array.
// `count` has 64 bits so that callers can pass a product that would wrap in 32.
template <class Element>
Element* elementsOf(ArrayOf<Element> array, u64 count, const char16_t* messageWhenShort)
{
    return array.holds(count) ? array.data() : throw NativeFailure{messageWhenShort};
}

u32* bufferNames(ArrayOf<u32> buffers, u32 n)
{
    return elementsOf(buffers, n, u"'BUFFERS' ARRAY LENGTH IS LESS THAN THE NUMBER OF BUFFERS REQUESTED");
}

u32* textureNames(ArrayOf<u32> textures, u32 n)
{
    return elementsOf(textures, n, u"'TEXTURES' ARRAY LENGTH IS LESS THAN THE NUMBER OF TEXTURES REQUESTED");
}

// How many values the program must supply. A name that is not listed asks for one, and
// `lightingValues` fills up the rest with zeros.
u32 valueCountOf(GLenum lightingParameter)
{
    switch (lightingParameter) {
    case GL_AMBIENT:
    case GL_AMBIENT_AND_DIFFUSE:
    case GL_DIFFUSE:
    case GL_EMISSION:
    case GL_LIGHT_MODEL_AMBIENT:
    case GL_POSITION:
    case GL_SPECULAR:
        return 4;
    case GL_COLOR_INDEXES:
    case GL_SPOT_DIRECTION:
        return 3;
    default:
        return 1;
    }
}

/// Padded to the most that any lighting parameter has, since a driver may know parameters that are not listed above.
std::array<float, 4> lightingValues(GLenum name, ArrayOf<float> params)
{
    // For `GL_SPOT_DIRECTION`, {0, 0, -1} becomes {0, 0, -1, 0}. For `GL_SHININESS`, {50} becomes
    // {50, 0, 0, 0}, and further elements of a longer array are ignored.
    const u32 count = valueCountOf(name);
    std::array<float, 4> values{};
    std::copy_n(elementsOf(params, count, u"'PARAMS' ARRAY LENGTH IS LESS THAN THE NUMBER OF VALUES REQUIRED"), count,
                values.begin());
    return values;
}

} // namespace

VRenderingContext* createContext(VGraphics& graphics)
{
    SharedContext context = createRenderingContext(requireWindow(graphics));
    if (!context)
        throw NativeFailure{u"FAILED TO CREATE A RENDERING CONTEXT"};
    return new VRenderingContext(classOf<VRenderingContext>(), std::move(context));
}

// False as well when the object holds no context.
bool deleteContext(VRenderingContext& context)
{
    return context.context() && context.context()->destroy();
}

bool makeCurrent(VGraphics* graphics, VRenderingContext* context)
{
    // Unlike `swapBuffers`, this does not insist on a window, and a null `context` is passed on as
    // an empty pointer.
    return activateContext(windowOf(graphics), context ? context->context() : nullptr);
}

bool swapBuffers(VGraphics& graphics)
{
    return platform::swapBuffers(requireWindow(graphics));
}

void bufferData(u32 target, AnyArray data, u32 usage)
{
    callEntryPoint(VELT_GLEW(glBufferData)(), targetThatCopies(target), data.byteSize(), bytesOf(data), usage);
}

void allocateBufferData(u32 target, u32 dataSize, u32 usage)
{
    // With a null pointer OpenGL reserves the storage and leaves its contents undefined.
    callEntryPoint(VELT_GLEW(glBufferData)(), targetThatCopies(target), dataSize, nullptr, usage);
}

void bufferSubData(u32 target, u32 offset, AnyArray data)
{
    // The target is not screened here, because this call copies into storage that already exists.
    callEntryPoint(VELT_GLEW(glBufferSubData)(), target, offset, data.byteSize(), bytesOf(data));
}

void genBuffers(u32 n, ArrayOf<u32> buffers)
{
    callEntryPoint(VELT_GLEW(glGenBuffers)(), n, bufferNames(buffers, n));
}

void deleteBuffers(u32 n, ArrayOf<u32> buffers)
{
    callEntryPoint(VELT_GLEW(glDeleteBuffers)(), n, bufferNames(buffers, n));
}

void createTextures(u32 target, u32 n, ArrayOf<u32> textures)
{
    callEntryPoint(VELT_GLEW(glCreateTextures)(), target, n, textureNames(textures, n));
}

void genTextures(u32 n, ArrayOf<u32> textures)
{
    VELT_GRAPHICS(glGenTextures)(n, textureNames(textures, n));
}

void deleteTextures(u32 n, ArrayOf<u32> textures)
{
    VELT_GRAPHICS(glDeleteTextures)(n, textureNames(textures, n));
}

void texImage2D(u32 target, i32 level, i32 internalFormat, i32 width, i32 height, i32 border, u32 format, u32 type,
                AnyArray data)
{
    // Comes before the size check, which accepts an image without pixels. An empty array is
    // therefore refused even when the width is 0.
    const void* pixels = bytesOf(data);
    if (!imageFits(data.byteSize(), width, height, format, type))
        throw NativeFailure{u"'DATA' ARRAY IS SMALLER THAN THE TEXTURE IMAGE"};
    VELT_GRAPHICS(glTexImage2D)(target, level, internalFormat, width, height, border, format, type, pixels);
}

void vertexAttribPointer(u32 index, i32 size, u32 type, bool normalized, u32 stride, u32 offset)
{
    // OpenGL records the buffer that is bound at this moment along with the offset, so binding one
    // afterwards would not help.
    if (integerState(GL_ARRAY_BUFFER_BINDING) == 0)
        throw NativeFailure{u"NO ARRAY BUFFER IS BOUND"};
    callEntryPoint(VELT_GLEW(glVertexAttribPointer)(), index, size, type, normalized, stride,
                   reinterpret_cast<const void*>(std::uintptr_t{offset}));
}

void drawArrays(u32 mode, i32 first, i32 count)
{
    // A negative count is dropped here too and raises no OpenGL error. `checkDrawArrays` relies on
    // a count of at least 1.
    if (count <= 0)
        return;
    checkDrawArrays(first, count);
    VELT_GRAPHICS(glDrawArrays)(mode, first, count);
}

void drawElements(u32 mode, u32 count, u32 type)
{
    // Tested before the count, so a call for 0 indices still fails when no buffer is bound.
    if (integerState(GL_ELEMENT_ARRAY_BUFFER_BINDING) == 0)
        throw NativeFailure{u"NO ELEMENT ARRAY BUFFER IS BOUND"};
    if (count == 0)
        return;
    checkDrawElements(count, type);
    // The null pointer is offset 0: indices are read from the start of the bound element buffer.
    VELT_GRAPHICS(glDrawElements)(mode, count, type, nullptr);
}

void shaderSource(u32 shader, StringArgument source)
{
    // Must be a named variable, since `characters` points into it until the call returns. The null
    // lengths make OpenGL read up to the terminating zero.
    const std::string text = source.utf8();
    const char* characters = text.c_str();
    callEntryPoint(VELT_GLEW(glShaderSource)(), shader, 1, &characters, nullptr);
}

i32 getAttribLocation(u32 program, StringArgument name)
{
    // The temporary string lives until the end of the full expression, and so throughout the call.
    return callEntryPoint(VELT_GLEW(glGetAttribLocation)(), program, name.utf8().c_str());
}

i32 getUniformLocation(u32 program, StringArgument name)
{
    return callEntryPoint(VELT_GLEW(glGetUniformLocation)(), program, name.utf8().c_str());
}

void uniformMatrix4fv(i32 location, u32 count, bool transpose, ArrayOf<float> value)
{
    // Two matrices need 32 floats. A count of 268435456 would need 2^32, which 32-bit arithmetic
    // would wrap to 0.
    const float* matrices =
        elementsOf(value, u64{count} * 16, u"'VALUE' ARRAY LENGTH IS LESS THAN THE SIZE OF THE MATRICES REQUESTED");
    callEntryPoint(VELT_GLEW(glUniformMatrix4fv)(), location, count, transpose, matrices);
}

void lightfv(u32 light, u32 name, ArrayOf<float> params)
{
    VELT_GRAPHICS(glLightfv)(light, name, lightingValues(name, params).data());
}

void lightModelfv(u32 name, ArrayOf<float> params)
{
    VELT_GRAPHICS(glLightModelfv)(name, lightingValues(name, params).data());
}

void materialfv(u32 face, u32 name, ArrayOf<float> params)
{
    VELT_GRAPHICS(glMaterialfv)(face, name, lightingValues(name, params).data());
}

void loadMatrix(const VMatrix4d& matrix)
{
    // The values go out in stored order, and OpenGL reads them column by column.
    VELT_GRAPHICS(glLoadMatrixd)(matrix.values.data());
}

void multMatrix(const VMatrix4d& matrix)
{
    VELT_GRAPHICS(glMultMatrixd)(matrix.values.data());
}

void map2d(u32 target, double u1, double u2, i32 uStride, i32 uOrder, double v1, double v2, i32 vStride, i32 vOrder,
           ArrayOf<ArrayOf<ArrayOf<double>>> points)
{
    const auto block = createCArray3DDouble(points);
    if (!block)
        throw NativeFailure{u"FAILED TO CREATE C ARRAY"};
    const auto needed = valuesReadByMap2(target, {uStride, uOrder}, {vStride, vOrder});
    // An empty `needed` compares as less than any size, so arguments that OpenGL would reject pass
    // this test and are dropped by the next one. For `GL_MAP2_VERTEX_3` with strides 3 and 12 and
    // both orders 4, `needed` is 3 * 3 + 3 * 12 + 3 = 48, exactly a block of 4 by 4 points.
    if (needed > block->size())
        throw NativeFailure{u"'POINTS' ARRAY IS SMALLER THAN THE STRIDES AND ORDERS REQUIRE"};
    if (needed)
        VELT_GRAPHICS(glMap2d)(target, u1, u2, uStride, uOrder, v1, v2, vStride, vOrder, block->data());
}

VGLUquadric* newQuadric()
{
    return VGLUquadric::create();
}

void deleteQuadric(VGLUquadric& quadric)
{
    quadric.deleteQuadric();
}

void quadricDrawStyle(VGLUquadric& quadric, u32 drawStyle)
{
    VELT_GRAPHICS(gluQuadricDrawStyle)(quadric.quadric().get(), drawStyle);
}

void quadricNormals(VGLUquadric& quadric, u32 normals)
{
    VELT_GRAPHICS(gluQuadricNormals)(quadric.quadric().get(), normals);
}

// GLU applies the draw style and normals while it draws, so they have to be set on the quadric
// beforehand.
void sphere(VGLUquadric& quadric, double radius, i32 slices, i32 stacks)
{
    VELT_GRAPHICS(gluSphere)(quadric.quadric().get(), radius, slices, stacks);
}

} // namespace velt::natives
