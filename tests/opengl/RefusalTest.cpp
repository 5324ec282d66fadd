// Calls that would take OpenGL outside an array, a buffer or a live object. Where there is a boundary, a case first
// makes the largest call that fits and prints "fits".
#include "opengl/Programs.h"

namespace velt::test {
namespace {

// One program that must be stopped: its statements, the error expected, and a second error where
// the first one leads to another. Most refusals have no second error.
struct Refusal {
    const char* statements;
    const char* message;
    const char* then = "";
};

class Refusals : public ScreenTest {
protected:
    // Runs each refusal in a new process, since the error ends the program and the next case needs
    // the preparation afresh. A window is opened first so that there is a context for the calls.
    void expectRefused(std::string_view preparation, std::initializer_list<Refusal> refusals)
    {
        for (const Refusal& refusal : refusals) {
            const std::string statements = refusal.statements;
            // Expects the line exactly when the statements contain the call. If the largest
            // fitting call were refused, "fits" would be absent and the output would differ, so
            // the case tests both sides of its boundary.
            const std::string printed = statements.find("Say.fits()") != std::string::npos ? "fits\n" : "";
            EXPECT_THAT(run(programOf(R"(OpenGLWindow window = new OpenGLWindow("Refusal", 20, 20);)" +
                                          std::string(preparation) + statements,
                                      R"(class Say { public static void fits() { Stream.writeLine("fits"); } })")),
                        Ended(1, printed + nativeFailure(refusal.message, refusal.then)))
                << statements;
        }
    }
};

constexpr const char* referencesAsData = "AN ARRAY OF REFERENCES CANNOT BE USED AS DATA";

// Lengths are judged by the bytes a call will touch, not by the number of elements. Declared as
// Array, four bytes pass for one uint but not for two, and as a position they fail although there
// are four elements, because three doubles are needed.
TEST_F(Refusals, ShortEmptyAndDisguisedArrays)
{
    constexpr const char* fewBuffers = "'BUFFERS' ARRAY LENGTH IS LESS THAN THE NUMBER OF BUFFERS REQUESTED";
    constexpr const char* fewParams = "'PARAMS' ARRAY LENGTH IS LESS THAN THE NUMBER OF VALUES REQUIRED";
    // Two counts are chosen for overflow. 4294967295 would be -1 as a signed number. 268435457
    // matrices of 16 floats make 4294967312 floats, which wraps to 16 in 32 bits and would then
    // seem to fit the array of 32. Matrix3d wants exactly 9 values, so 16 are refused as well.
    expectRefused(
        "Array bytes = new byte[4]; Array strings = new String[4]; GLObject object = new GLObject(0);",
        {
            {"OpenGL.glGenBuffers(2, new uint[2]); Say.fits(); OpenGL.glGenBuffers(3, new uint[2]);", fewBuffers},
            {"OpenGL.glGenBuffers(1, bytes); Say.fits(); OpenGL.glGenBuffers(2, bytes);", fewBuffers},
            {"OpenGL.glGenTextures(1, strings);", referencesAsData},
            {"OpenGL.glDeleteTextures(4294967295, new uint[1]);",
             "'TEXTURES' ARRAY LENGTH IS LESS THAN THE NUMBER OF TEXTURES REQUESTED"},
            {"OpenGL.glBufferData(OpenGL.GL_ARRAY_BUFFER, new float[0], OpenGL.GL_STATIC_DRAW);",
             "'DATA' ARRAY IS EMPTY"},
            {"OpenGL.glBufferData(37216, bytes, OpenGL.GL_STATIC_DRAW);",
             "A BUFFER CANNOT LIE IN THE PROGRAM'S MEMORY"},
            {"OpenGL.glBufferSubData(0, 0, new double[4]); Say.fits(); OpenGL.glBufferSubData(0, 0, strings);",
             referencesAsData},
            {"OpenGL.glMaterialfv(OpenGL.GL_FRONT, OpenGL.GL_SHININESS, new float[1]); Say.fits();"
             "OpenGL.glMaterialfv(OpenGL.GL_FRONT, OpenGL.GL_DIFFUSE, new float[3]);",
             fewParams},
            {"OpenGL.glLightfv(OpenGL.GL_LIGHT0, OpenGL.GL_POSITION, bytes);", fewParams},
            {"OpenGL.glUniformMatrix4fv(0, 2, false, new float[32]); Say.fits();"
             "OpenGL.glUniformMatrix4fv(0, 268435457, false, new float[32]);",
             "'VALUE' ARRAY LENGTH IS LESS THAN THE SIZE OF THE MATRICES REQUESTED"},
            {"object.setOrientation(new double[3]);", "ORIENTATION ARRAY ARGUMENT HAS LESS THAN FOUR ELEMENTS"},
            {"object.setPosition(new double[4]); Say.fits(); object.setPosition(bytes);",
             "POSITION ARRAY ARGUMENT HAS LESS THAN THREE ELEMENTS"},
            {"Matrix3d m = new Matrix3d(new double[16]);", "'VALUES' ARRAY DOES NOT HAVE 9 ELEMENTS"},
            {"String source = null; OpenGL.glShaderSource(1, source);", "NULL ARGUMENT"},
        });
}

TEST_F(Refusals, ImagesBeyondTheirArray)
{
    // Builds a call for an RGB image of unsigned bytes, three to a pixel, with an array of just
    // the given length.
    const auto image = [](const std::string& size, int bytes) {
        return "OpenGL.glTexImage2D(OpenGL.GL_TEXTURE_2D, 0, 3, " + size +
               ", 0, OpenGL.GL_RGB, OpenGL.GL_UNSIGNED_BYTE, new byte[" + std::to_string(bytes) + "]);";
    };
    // The settings are the row length, the rows to skip and the pixels to skip.
    const std::pair<const char*, int> bytesUnderSettings[] = {
        {"", 12 + 9},
        {"OpenGL.glPixelStorei(OpenGL.GL_UNPACK_ALIGNMENT, 1);", 9 + 9},
        {"OpenGL.glPixelStorei(3314, 10); OpenGL.glPixelStorei(3315, 2); OpenGL.glPixelStorei(3316, 4);", 3 * 32 + 21},
    };
    constexpr const char* tooSmall = "'DATA' ARRAY IS SMALLER THAN THE TEXTURE IMAGE";
    // A row of 3 pixels has 9 bytes, padded to 12 by default, but the last row needs no padding:
    // 12 + 9 = 21. Alignment 1 gives 9 + 9. With a row length of 10, rows take 30 bytes padded to
    // 32. Two skipped rows and the first image row make 3 * 32, then 4 skipped pixels and the last
    // row add 12 + 9. One byte less must be refused. The joined string lives until expectRefused
    // returns, so its c_str() may be passed.
    for (const auto& [settings, bytes] : bytesUnderSettings)
        expectRefused(settings,
                      {{(image("3, 2", bytes) + "Say.fits();" + image("3, 2", bytes - 1)).c_str(), tooSmall}});
    // Three bytes for each of 2147483647 squared pixels exceed a signed 64-bit number, so the size
    // must not wrap to something that fits 64 bytes. In the second case 64 bytes are ample for one
    // pixel, which leaves the format and type as the reason.
    expectRefused("", {{image("2147483647, 2147483647", 64).c_str(), tooSmall},
                       {"OpenGL.glTexImage2D(OpenGL.GL_TEXTURE_2D, 0, 3, 1, 1, 0, 1, 2, new byte[64]);",
                        "UNSUPPORTED PIXEL FORMAT OR TYPE"}});
}

TEST_F(Refusals, ControlPointsThatAreNotOneBlock)
{
    constexpr const char* noBlock = "FAILED TO CREATE C ARRAY";
    // Two rows of two points with three coordinates, 12 doubles in all. Each case below spoils
    // this shape or asks for more than it holds.
    const std::string points = R"(double[][][] points = new double[2][][];
        for (int i = 0; i < 2; i++) { points[i] = new double[2][]; points[i][0] = new double[3]; points[i][1] = new double[3]; })";
    // Only the stride between rows varies. The stride between points is 3 and both orders are 2,
    // so the last number read has index uStride + 3 + 2: stride 6 ends at 11, the last of the 12,
    // and stride 7 runs one past it.
    const auto map = [](const std::string& uStride) {
        return "OpenGL.glMap2d(OpenGL.GL_MAP2_VERTEX_3, 0.0, 1.0, " + uStride + ", 2, 0.0, 1.0, 3, 2, points);";
    };
    // The first five cases fail while the points are gathered into one block, so a second error
    // follows. In the last one the block is sound and only the stride is too large, hence the
    // empty second error.
    const std::tuple<std::string, const char*, const char*> cases[] = {
        {"points[1][1] = null;", "NULL ARRAY ELEMENT", noBlock},
        {"points = new double[0][][];", "NULL ARRAY ELEMENT", noBlock},
        {"Array numbers = new long[2]; points[1] = numbers;", "NULL ARRAY ELEMENT", noBlock},
        {"points[1][0] = new double[2];", "'POINTS' ARRAY IS RAGGED OR HAS EMPTY POINTS", noBlock},
        {"points[1] = new double[1][];", "'POINTS' ARRAY IS RAGGED OR HAS EMPTY POINTS", noBlock},
        // OpenGL rejects a negative stride, but not before it has copied the points into the display list.
        {"OpenGL.glNewList(1, OpenGL.GL_COMPILE);" + map("-900000000") + map("6") + "Say.fits();" + map("7"),
         "'POINTS' ARRAY IS SMALLER THAN THE STRIDES AND ORDERS REQUIRE", ""},
    };
    // The call with stride 6 is appended to each change, so the changed points meet a call that
    // would otherwise fit. In the last case the program has already stopped at stride 7.
    for (const auto& [change, message, then] : cases)
        expectRefused(points, {{(change + map("6")).c_str(), message, then}});
}

TEST_F(Refusals, DrawingFromMemoryThatIsNoBuffer)
{
    constexpr const char* noBuffer = "AN ENABLED VERTEX ARRAY HAS NO BUFFER";
    constexpr const char* outside = "A VERTEX LIES OUTSIDE ITS BUFFER";
    // Nine floats are three vertices, numbered 0 to 2, while the four indices run to 3. So three
    // vertices from 0 fit and three from 1 do not, and three indices fit but the fourth leads
    // outside. Five indices are refused for their count alone. A list is being compiled, so the
    // checks must act while a draw is recorded. The colour array case ends the list first, because
    // glEnable would otherwise only be recorded. With both buffers deleted, the missing element
    // buffer is the error reported.
    expectRefused(
        R"(uint[] buffers = { 1, 2 }; byte[] indices = { 0, 1, 2, 3 };
        OpenGL.glBindBuffer(OpenGL.GL_ARRAY_BUFFER, 1);
        OpenGL.glBufferData(OpenGL.GL_ARRAY_BUFFER, new float[9], OpenGL.GL_STATIC_DRAW);
        OpenGL.glBindBuffer(OpenGL.GL_ELEMENT_ARRAY_BUFFER, 2);
        OpenGL.glBufferData(OpenGL.GL_ELEMENT_ARRAY_BUFFER, indices, OpenGL.GL_STATIC_DRAW);
        OpenGL.glVertexAttribPointer(0, 3, OpenGL.GL_FLOAT, false, 0, 0);
        OpenGL.glEnableVertexAttribArray(0);
        OpenGL.glNewList(1, OpenGL.GL_COMPILE);)",
        {
            {"OpenGL.glBindBuffer(OpenGL.GL_ARRAY_BUFFER, 0); OpenGL.glVertexAttribPointer(0, 3, "
             "OpenGL.GL_FLOAT, false, 0, 8);",
             "NO ARRAY BUFFER IS BOUND"},
            {"OpenGL.glDeleteBuffers(2, buffers); OpenGL.glDrawElements(OpenGL.GL_TRIANGLES, 3, "
             "OpenGL.GL_UNSIGNED_BYTE);",
             "NO ELEMENT ARRAY BUFFER IS BOUND"},
            {"OpenGL.glDeleteBuffers(1, buffers); OpenGL.glDrawArrays(OpenGL.GL_TRIANGLES, 0, 3);", noBuffer},
            // The number is GL_COLOR_ARRAY.
            {"OpenGL.glEndList(); OpenGL.glEnable(32886); OpenGL.glDrawArrays(OpenGL.GL_TRIANGLES, 0, 3);", noBuffer},
            {"OpenGL.glDrawElements(OpenGL.GL_TRIANGLES, 5, OpenGL.GL_UNSIGNED_BYTE);",
             "THE ELEMENT ARRAY BUFFER HOLDS FEWER INDICES THAN REQUESTED"},
            {"OpenGL.glDrawArrays(OpenGL.GL_TRIANGLES, 0, 3); Say.fits(); "
             "OpenGL.glDrawArrays(OpenGL.GL_TRIANGLES, 1, 3);",
             outside},
            {"OpenGL.glDrawArrays(OpenGL.GL_TRIANGLES, -1, 3);", outside},
            {"OpenGL.glDrawElements(OpenGL.GL_QUADS, 3, OpenGL.GL_UNSIGNED_BYTE); Say.fits();"
             "OpenGL.glDrawElements(OpenGL.GL_QUADS, 4, OpenGL.GL_UNSIGNED_BYTE);",
             outside},
        });
}

TEST_F(Refusals, WhatHasBeenDeletedOrCannotBeCopied)
{
    constexpr const char* noQuadric = "QUADRIC HAS BEEN DELETED OR WAS NEVER CREATED";
    // A copied quadric stands for the same one as its original: it draws until the original is
    // deleted and is refused afterwards. A GLUquadric made with new, without gluNewQuadric, gets
    // the same error. The destroyed window shows an error with a consequence, so that case names
    // both messages.
    expectRefused(
        "", {
                {"GLUquadric quadric = OpenGL.gluNewQuadric(); GLUquadric twin = (GLUquadric)quadric.copy();"
                 "OpenGL.gluSphere(twin, 1.0, 4, 4); Say.fits(); OpenGL.gluDeleteQuadric(quadric); "
                 "OpenGL.gluSphere(twin, 1.0, 4, 4);",
                 noQuadric},
                {"OpenGL.gluDeleteQuadric(new GLUquadric());", noQuadric},
                {"window.destroy(); OpenGL.createContext(window.graphics);",
                 "ERROR OCCURED WHILE CREATING AN OPENGL RENDERING CONTEXT", "FAILED TO CREATE A RENDERING CONTEXT"},
            });
    // Stands apart from expectRefused because this error does not come with the line about calling
    // a library method. Only the message and the closing line are expected.
    EXPECT_THAT(run(programOf(R"(OpenGLWindow window = new OpenGLWindow("Copied", 20, 20); window.copy();)")),
                Ended(1, runtimeErrors({"INVALID CALL TO WINDOW COPY CONSTRUCTOR", "ERROR ENCOUNTERED"})));
}

} // namespace
} // namespace velt::test
