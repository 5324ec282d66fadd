#include "DrawChecks.h"

#include "EntryPoints.h"
#include "PixelData.h"

#include <algorithm>
#include <vector>

namespace velt {
namespace {

/// `glEnable` can switch these on, while no method gives them a buffer.
constexpr GLenum fixedFunctionArrays[] = {GL_VERTEX_ARRAY,    GL_NORMAL_ARRAY,         GL_COLOR_ARRAY,
                                          GL_INDEX_ARRAY,     GL_TEXTURE_COORD_ARRAY,  GL_EDGE_FLAG_ARRAY,
                                          GL_FOG_COORD_ARRAY, GL_SECONDARY_COLOR_ARRAY};

u32 attributeState(GLuint attribute, GLenum name)
{
    GLint value = 0;
    callEntryPoint(VELT_GLEW(glGetVertexAttribiv)(), attribute, name, &value);
    return value;
}

u32 sizeOfBoundBuffer(GLenum target)
{
    GLint size = 0;
    callEntryPoint(VELT_GLEW(glGetBufferParameteriv)(), target, GL_BUFFER_SIZE, &size);
    return size;
}

u32 sizeOfBuffer(GLuint buffer)
{
    const GLint bound = integerState(GL_ARRAY_BUFFER_BINDING);
    callEntryPoint(VELT_GLEW(glBindBuffer)(), GL_ARRAY_BUFFER, buffer);
    const u32 size = sizeOfBoundBuffer(GL_ARRAY_BUFFER);
    callEntryPoint(VELT_GLEW(glBindBuffer)(), GL_ARRAY_BUFFER, bound);
    return size;
}

/// The offset in the attribute's buffer at which its value for the vertex ends.
u64 endOfValue(GLuint attribute, u64 vertex)
{
    // The size may be GL_BGRA, which has four components, and a packed type has four bytes for all of them.
    const u32 components = std::min(attributeState(attribute, GL_VERTEX_ATTRIB_ARRAY_SIZE), 4u);
    const u32 componentSize = componentSizeOf(attributeState(attribute, GL_VERTEX_ATTRIB_ARRAY_TYPE));
    const u32 valueSize = componentSize ? components * componentSize : 4;
    const u32 stride = attributeState(attribute, GL_VERTEX_ATTRIB_ARRAY_STRIDE);
    void* offset = nullptr;
    callEntryPoint(VELT_GLEW(glGetVertexAttribPointerv)(), attribute, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
    return reinterpret_cast<std::uintptr_t>(offset) + vertex * (stride ? stride : valueSize) + valueSize;
}

/// Drivers keep an ordinary draw call inside its buffers, but copy the vertices of a display list unchecked.
bool isCompilingList()
{
    return integerState(GL_LIST_INDEX) != 0;
}

[[noreturn]] void refuseArrayWithoutBuffer()
{
    throw NativeFailure{u"AN ENABLED VERTEX ARRAY HAS NO BUFFER"};
}

void checkVertexArrays(std::optional<u64> lastVertex)
{
    if (std::any_of(std::begin(fixedFunctionArrays), std::end(fixedFunctionArrays), VELT_GRAPHICS(glIsEnabled)))
        refuseArrayWithoutBuffer();
    for (GLuint attribute = 0, count = integerState(GL_MAX_VERTEX_ATTRIBS); attribute < count; ++attribute) {
        if (!attributeState(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED))
            continue;
        const GLuint buffer = attributeState(attribute, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING);
        if (buffer == 0)
            refuseArrayWithoutBuffer();
        if (lastVertex && endOfValue(attribute, *lastVertex) > sizeOfBuffer(buffer))
            throw NativeFailure{u"A VERTEX LIES OUTSIDE ITS BUFFER"};
    }
}

template <class Index>
u64 largestIndex(u32 count)
{
    std::vector<Index> indexes(count);
    callEntryPoint(VELT_GLEW(glGetBufferSubData)(), GL_ELEMENT_ARRAY_BUFFER, 0, count * sizeof(Index), indexes.data());
    return *std::max_element(indexes.begin(), indexes.end());
}

template <class Index>
void checkIndexes(u32 count)
{
    if (count * sizeof(Index) > sizeOfBoundBuffer(GL_ELEMENT_ARRAY_BUFFER))
        throw NativeFailure{u"THE ELEMENT ARRAY BUFFER HOLDS FEWER INDICES THAN REQUESTED"};
    checkVertexArrays(isCompilingList() ? std::optional(largestIndex<Index>(count)) : std::nullopt);
}

} // namespace

void checkDrawArrays(i32 first, i32 count)
{
    // A negative `first` becomes a vertex that no buffer has.
    checkVertexArrays(isCompilingList() ? std::optional(u64{u32(first)} + count - 1) : std::nullopt);
}

void checkDrawElements(u32 count, u32 type)
{
    if (type == GL_UNSIGNED_BYTE)
        checkIndexes<u8>(count);
    else if (type == GL_UNSIGNED_SHORT)
        checkIndexes<u16>(count);
    else if (type == GL_UNSIGNED_INT)
        checkIndexes<u32>(count);
}

} // namespace velt
