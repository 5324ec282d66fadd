/*
 * Publishes OpenGL and GLU enumerants to programs as static constants of one class, in two passes
 * over one table. The first pass declares an attribute for each row and keeps the returned handle,
 * and the second writes the row's number through that handle. Row and handle are tied only by
 * their index, so `declareConstants` must run before `setConstants`.
 */
#include "Constants.h"

#include <GL/glew.h>

namespace velt {
namespace {

struct Constant {
    const char16_t* name;
    u32 value;
};

// `#name` takes the argument before it is expanded, while the second `name` is expanded.
// `ENUMERANT(GL_BLEND)` thus gives the text `GL_BLEND` and the number that GLEW's headers define
// for it. Passing the argument through another macro first would turn the text into the number.
// The empty `u""` in front makes the joined literal UTF-16.
#define ENUMERANT(name)                                                                                                \
    Constant                                                                                                           \
    {                                                                                                                  \
        u"" #name, name                                                                                                \
    }
// A new row is all that a new constant needs, since the handle array and both loops take their
// size from this table.
constexpr Constant constants[] = {
    ENUMERANT(GL_ACCUM),
    ENUMERANT(GL_ACCUM_BUFFER_BIT),
    ENUMERANT(GL_AMBIENT),
    ENUMERANT(GL_AMBIENT_AND_DIFFUSE),
    ENUMERANT(GL_ARRAY_BUFFER),
    ENUMERANT(GL_AUTO_NORMAL),
    ENUMERANT(GL_BGR),
    ENUMERANT(GL_BGRA),
    ENUMERANT(GL_BLEND),
    ENUMERANT(GL_CLAMP_TO_EDGE),
    ENUMERANT(GL_COLOR_BUFFER_BIT),
    ENUMERANT(GL_COLOR_MATERIAL),
    ENUMERANT(GL_COMPILE),
    ENUMERANT(GL_CULL_FACE),
    ENUMERANT(GL_CW),
    ENUMERANT(GL_DEPTH_BUFFER_BIT),
    ENUMERANT(GL_DEPTH_TEST),
    ENUMERANT(GL_DIFFUSE),
    ENUMERANT(GL_DYNAMIC_DRAW),
    ENUMERANT(GL_ELEMENT_ARRAY_BUFFER),
    ENUMERANT(GL_FILL),
    ENUMERANT(GL_FLAT),
    ENUMERANT(GL_FLOAT),
    ENUMERANT(GL_FRAGMENT_SHADER),
    ENUMERANT(GL_FRONT),
    ENUMERANT(GL_FRONT_AND_BACK),
    ENUMERANT(GL_LEQUAL),
    ENUMERANT(GL_LESS),
    ENUMERANT(GL_LIGHT_MODEL_LOCAL_VIEWER),
    ENUMERANT(GL_LIGHT0),
    ENUMERANT(GL_LIGHTING),
    ENUMERANT(GL_LINEAR),
    ENUMERANT(GL_MAP2_VERTEX_3),
    ENUMERANT(GL_MODELVIEW),
    ENUMERANT(GL_MULT),
    ENUMERANT(GL_NEAREST),
    ENUMERANT(GL_NORMALIZE),
    ENUMERANT(GL_ONE_MINUS_SRC_ALPHA),
    ENUMERANT(GL_POLYGON),
    ENUMERANT(GL_POSITION),
    ENUMERANT(GL_PROJECTION),
    ENUMERANT(GL_QUAD_STRIP),
    ENUMERANT(GL_QUADS),
    ENUMERANT(GL_RETURN),
    ENUMERANT(GL_RGB),
    ENUMERANT(GL_RGBA),
    ENUMERANT(GL_SHININESS),
    ENUMERANT(GL_SMOOTH),
    ENUMERANT(GL_SPECULAR),
    ENUMERANT(GL_SRC_ALPHA),
    ENUMERANT(GL_STATIC_DRAW),
    ENUMERANT(GL_TEXTURE_2D),
    ENUMERANT(GL_TEXTURE_MAG_FILTER),
    ENUMERANT(GL_TEXTURE_MIN_FILTER),
    ENUMERANT(GL_TEXTURE_WRAP_S),
    ENUMERANT(GL_TEXTURE_WRAP_T),
    ENUMERANT(GL_TEXTURE0),
    ENUMERANT(GL_TRIANGLES),
    ENUMERANT(GL_UNPACK_ALIGNMENT),
    ENUMERANT(GL_UNSIGNED_BYTE),
    ENUMERANT(GL_VERTEX_SHADER),
    ENUMERANT(GLU_FILL),
    ENUMERANT(GLU_FLAT),
};
#undef ENUMERANT

// Filled by `declareConstants`. Until then the handles are null.
VAttribute* attributes[std::size(constants)];

} // namespace

void declareConstants(VClass* openGL)
{
    const u32 type = libManager->classId_uint();
    for (std::size_t i = 0; i < std::size(constants); ++i)
        attributes[i] = libManager->addStaticConstant(openGL, VAccess::Public, type, constants[i].name);
}

void setConstants()
{
    // The constants are declared as unsigned, and the setter for 32-bit integers serves them
    // because the width is the same.
    for (std::size_t i = 0; i < std::size(constants); ++i)
        libManager->setStaticInt32(attributes[i], constants[i].value);
}

} // namespace velt
