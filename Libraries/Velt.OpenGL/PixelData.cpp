/*
 * Works out how many bytes OpenGL will read for an image and compares that with what the program
 * supplied. Tables give the size of a pixel from its format and type, and the unpack state of the
 * current context gives the layout of the rows. That state can change between calls, so it is
 * queried anew for each image.
 */
#include "PixelData.h"

#include "EntryPoints.h"

#include <algorithm>
#include <span>

namespace velt {
namespace {

// One row of a table. The table decides whether `amount` counts components or bytes.
struct Measure {
    GLenum name;
    u32 amount;
};

constexpr Measure componentsOfFormats[] = {
    {GL_RED, 1},          {GL_GREEN, 1},           {GL_BLUE, 1},          {GL_ALPHA, 1},       {GL_LUMINANCE, 1},
    {GL_COLOR_INDEX, 1},  {GL_DEPTH_COMPONENT, 1}, {GL_STENCIL_INDEX, 1}, {GL_RED_INTEGER, 1}, {GL_RG, 2},
    {GL_RG_INTEGER, 2},   {GL_LUMINANCE_ALPHA, 2}, {GL_DEPTH_STENCIL, 2}, {GL_RGB, 3},         {GL_BGR, 3},
    {GL_RGB_INTEGER, 3},  {GL_BGR_INTEGER, 3},     {GL_RGBA, 4},          {GL_BGRA, 4},        {GL_RGBA_INTEGER, 4},
    {GL_BGRA_INTEGER, 4},
};

constexpr Measure bytesPerComponent[] = {
    {GL_BYTE, 1}, {GL_UNSIGNED_BYTE, 1}, {GL_SHORT, 2}, {GL_UNSIGNED_SHORT, 2}, {GL_HALF_FLOAT, 2},
    {GL_INT, 4},  {GL_UNSIGNED_INT, 4},  {GL_FLOAT, 4}, {GL_FIXED, 4},          {GL_DOUBLE, 8},
};

/// These types pack all of a pixel's components.
constexpr Measure bytesPerPackedPixel[] = {
    {GL_UNSIGNED_BYTE_3_3_2, 1},
    {GL_UNSIGNED_BYTE_2_3_3_REV, 1},
    {GL_UNSIGNED_SHORT_5_6_5, 2},
    {GL_UNSIGNED_SHORT_5_6_5_REV, 2},
    {GL_UNSIGNED_SHORT_4_4_4_4, 2},
    {GL_UNSIGNED_SHORT_4_4_4_4_REV, 2},
    {GL_UNSIGNED_SHORT_5_5_5_1, 2},
    {GL_UNSIGNED_SHORT_1_5_5_5_REV, 2},
    {GL_UNSIGNED_INT_8_8_8_8, 4},
    {GL_UNSIGNED_INT_8_8_8_8_REV, 4},
    {GL_UNSIGNED_INT_10_10_10_2, 4},
    {GL_UNSIGNED_INT_2_10_10_10_REV, 4},
    {GL_UNSIGNED_INT_10F_11F_11F_REV, 4},
    {GL_UNSIGNED_INT_5_9_9_9_REV, 4},
    {GL_UNSIGNED_INT_24_8, 4},
    {GL_FLOAT_32_UNSIGNED_INT_24_8_REV, 8},
};

/// 0 when the table does not have the name.
u32 lookUp(std::span<const Measure> table, GLenum name)
{
    const auto found = std::find_if(table.begin(), table.end(), [name](Measure row) { return row.name == name; });
    return found != table.end() ? found->amount : 0;
}

u64 bytesPerPixel(GLenum format, GLenum type)
{
    // Packed types come first, as their size does not depend on the format:
    // `GL_UNSIGNED_SHORT_5_6_5` gives 2. Otherwise `GL_RGB` with `GL_FLOAT` gives 3 * 4 = 12.
    if (const u32 packed = lookUp(bytesPerPackedPixel, type))
        return packed;
    const u32 bytes = lookUp(componentsOfFormats, format) * componentSizeOf(type);
    // A name missing from either table makes the product 0, so one test covers both.
    return bytes ? bytes : throw NativeFailure{u"UNSUPPORTED PIXEL FORMAT OR TYPE"};
}

} // namespace

// 0 for packed types too, which callers have to handle themselves.
u32 componentSizeOf(u32 type)
{
    return lookUp(bytesPerComponent, type);
}

bool imageFits(u32 byteSize, i32 width, i32 height, u32 format, u32 type)
{
    // Stands before the early return, so that an unsupported format throws even for an image
    // without pixels.
    const u64 pixelSize = bytesPerPixel(format, type);
    if (width <= 0 || height <= 0)
        return true;
    const GLint rowLength = integerState(GL_UNPACK_ROW_LENGTH);
    // The query gives 0 without a context, and the next line divides by this.
    const u64 alignment = std::max(integerState(GL_UNPACK_ALIGNMENT), 1);
    // Rounds up to the alignment: 5 pixels of 3 bytes are 15, which alignment 4 makes 16. A row
    // length that is set replaces the width.
    const u64 rowSize = ((rowLength > 0 ? rowLength : width) * pixelSize + alignment - 1) / alignment * alignment;

    // The last row is read only up to its last pixel, without padding.
    const u64 rowsBeforeLast = u64(integerState(GL_UNPACK_SKIP_ROWS)) + height - 1;
    const u64 lastRowSize = (u64(integerState(GL_UNPACK_SKIP_PIXELS)) + width) * pixelSize;
    // With 3 such rows and nothing skipped, 2 * 16 + 15 = 47 bytes suffice and 46 do not. The
    // first comparison keeps the subtraction from wrapping, and dividing avoids a product that
    // could overflow.
    return lastRowSize <= byteSize && rowsBeforeLast <= (byteSize - lastRowSize) / rowSize;
}

} // namespace velt
