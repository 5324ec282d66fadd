// The methods of `OpenGL` that do more than forward their arguments. None lets OpenGL read or write outside an array.
#pragma once

#include "VGLUquadric.h"
#include "VRenderingContext.h"
#include "common/Arguments.h"
#include "common/VMatrix.h"

namespace velt::natives {

VRenderingContext* createContext(VGraphics& graphics);
bool deleteContext(VRenderingContext& context);
bool makeCurrent(VGraphics* graphics, VRenderingContext* context);
bool swapBuffers(VGraphics& graphics);

void bufferData(u32 target, AnyArray data, u32 usage);
void allocateBufferData(u32 target, u32 dataSize, u32 usage);
void bufferSubData(u32 target, u32 offset, AnyArray data);
void genBuffers(u32 n, ArrayOf<u32> buffers);
void deleteBuffers(u32 n, ArrayOf<u32> buffers);

void createTextures(u32 target, u32 n, ArrayOf<u32> textures);
void genTextures(u32 n, ArrayOf<u32> textures);
void deleteTextures(u32 n, ArrayOf<u32> textures);
void texImage2D(u32 target, i32 level, i32 internalFormat, i32 width, i32 height, i32 border, u32 format, u32 type,
                AnyArray data);

void vertexAttribPointer(u32 index, i32 size, u32 type, bool normalized, u32 stride, u32 offset);
/// Both leave out a call without vertices, on which Mesa crashes when it compiles a list from an empty buffer.
void drawArrays(u32 mode, i32 first, i32 count);
void drawElements(u32 mode, u32 count, u32 type);

void shaderSource(u32 shader, StringArgument source);
i32 getAttribLocation(u32 program, StringArgument name);
i32 getUniformLocation(u32 program, StringArgument name);
void uniformMatrix4fv(i32 location, u32 count, bool transpose, ArrayOf<float> value);

void lightfv(u32 light, u32 name, ArrayOf<float> params);
void lightModelfv(u32 name, ArrayOf<float> params);
void materialfv(u32 face, u32 name, ArrayOf<float> params);
void loadMatrix(const VMatrix4d& matrix);
void multMatrix(const VMatrix4d& matrix);
void map2d(u32 target, double u1, double u2, i32 uStride, i32 uOrder, double v1, double v2, i32 vStride, i32 vOrder,
           ArrayOf<ArrayOf<ArrayOf<double>>> points);

VGLUquadric* newQuadric();
void deleteQuadric(VGLUquadric& quadric);
void quadricDrawStyle(VGLUquadric& quadric, u32 drawStyle);
void quadricNormals(VGLUquadric& quadric, u32 normals);
void sphere(VGLUquadric& quadric, double radius, i32 slices, i32 stacks);

} // namespace velt::natives
