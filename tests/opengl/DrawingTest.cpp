/*
 * Draws with OpenGL from Velt programs in processes of their own and judges the pictures by single
 * pixels of a virtual screen. Short scenes go through expectPicture, which puts statements into
 * the paint method of a small window, waits for a first pixel, compares the samples, closes the
 * window and checks the printed text. The other tests run example files or a program with two
 * windows, and work them with resizes, keys and close requests. Program and test run side by side,
 * so pixels are waited for, and result() comes last because it blocks until the process ends.
 */
#include "opengl/Programs.h"

namespace velt::test {
namespace {

using testing::Contains;
using testing::Gt;
using testing::Lt;

constexpr Colour black{0, 0, 0};
constexpr Colour red{255, 0, 0};
constexpr Colour green{0, 255, 0};
constexpr Colour blue{0, 0, 255};
/// Of the examples.
constexpr Colour background{20, 26, 41};

// A pixel counted from the upper left corner of the window. In the 100 by 100 window, with no
// other transformation, a point (x, y) of OpenGL falls on pixel (50 + 50x, 50 - 50y), so (0.6, 0)
// is (80, 50).
struct Sample {
    int x;
    int y;
    Colour colour;
};

class Drawing : public ScreenTest {
protected:
    /// The window has 100 by 100 pixels. The first sample must differ from a window in which nothing is drawn yet.
    void expectPicture(const std::string& statements, std::initializer_list<Sample> samples, const char* output = "")
    {
        // The statements run inside paint, between the clearing of both buffers and swapBuffers.
        // They run again at each repaint, so whatever they print is printed once per paint.
        start(programOf("Canvas canvas = new Canvas(); BaseWindow.run();", R"(class Canvas : OpenGLWindow {
            public Canvas() : OpenGLWindow("Canvas", 100, 100) {}
            private void square(float x, float y, float z) {
                OpenGL.glBegin(OpenGL.GL_QUADS);
                OpenGL.glVertex3f(x - 0.1f, y - 0.1f, z); OpenGL.glVertex3f(x + 0.1f, y - 0.1f, z);
                OpenGL.glVertex3f(x + 0.1f, y + 0.1f, z); OpenGL.glVertex3f(x - 0.1f, y + 0.1f, z);
                OpenGL.glEnd();
            }
            public void paint() { OpenGL.glClear(OpenGL.GL_COLOR_BUFFER_BIT | OpenGL.GL_DEPTH_BUFFER_BIT);)" +
                                                                               statements + "swapBuffers(); } }"));
        const WindowId window = screen.waitForWindow("Canvas");
        // Waits for the first sample. The answer may be ignored, because the loop below checks
        // that sample again and reports its position if it is wrong.
        screen.shows(window, samples.begin()->x, samples.begin()->y, samples.begin()->colour);
        for (const auto& [x, y, colour] : samples)
            EXPECT_PRED2(std::mem_fn(&Colour::isNear), screen.pixel(window, x, y), colour) << x << ", " << y;
        // The program stays in BaseWindow.run() until its window closes, so the request must come
        // before result().
        screen.requestClose(window);
        EXPECT_THAT(result(), Ended(0, output));
    }

    WindowId startExample(const char* file, const char* title)
    {
        startFile(std::filesystem::path(VELT_SOURCE_DIRECTORY) / "examples/opengl" / file);
        return screen.waitForWindow(title);
    }
};

// The square of list 1 lies 0.6 to the right, so an object's orientation shows in where it lands.
// Unturned it is white at (80, 50). Rolled by 90 degrees it is red below the centre at (50, 80),
// and facing backwards it is green on the left at (20, 50).
TEST_F(Drawing, GLObjectsArePlacedTurnedAndColoured)
{
    // The first row of the matrix sends the x axis to y, so the blue square moves to (0, 0.6), and
    // the position adds 0.4 to x: pixel (70, 20). The black sample at (50, 20) is where it would
    // lie without its position. The leaning square lies 0.9 along (-1, 1, 1), which has length
    // 1.73, so it comes to (-0.52, 0.52), pixel (24, 24).
    expectPicture(R"(
        OpenGL.glNewList(1, OpenGL.GL_COMPILE); square(0.6f, 0.0f, 0.0f); OpenGL.glEndList();
        GLObject object = new GLObject(1);
        object.render();
        object.setColour(1.0, 0.0, 0.0, 1.0);
        double[] rolled = { 0.0, 0.0, 1.0, 90.0 };
        object.setOrientation(rolled); object.render();
        object.setColour(0.0, 1.0, 0.0, 1.0);
        double[] backwards = { 0.0, 0.0, -1.0, 0.0 };
        object.setOrientation(backwards); object.render();
        object.setColour(0.0, 0.0, 1.0, 1.0);
        double[] rows = { 0.0, 1.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 1.0 };
        double[] position = { 0.4, 0.0, 0.5 };
        object.setOrientation(new Matrix3d(rows)); object.setPosition(position); object.render();
        GLObject twin = (GLObject)object.copy();
        twin.setColour(1.0, 0.0, 0.0, 1.0); twin.render();
        Log.truth(object.getPositionZ() == 0.5);
        // It leans so far that its z axis, along which the square now lies, points to the upper left.
        OpenGL.glNewList(2, OpenGL.GL_COMPILE); square(0.0f, 0.0f, 0.9f); OpenGL.glEndList();
        GLObject leaning = new GLObject(2);
        double[] direction = { -1.0, 1.0, 1.0, 0.0 };
        leaning.setOrientation(direction); leaning.setColour(1.0, 1.0, 0.0, 1.0); leaning.render();)",
                  {{50, 80, red},
                   {80, 50, {255, 255, 255}},
                   {20, 50, green},
                   {70, 20, blue},
                   {50, 20, black},
                   {24, 24, {255, 255, 0}}},
                  "true\n");
}

TEST_F(Drawing, MatricesEvaluatorsAndTheDepthAndAccumulationBuffersWork)
{
    // Red is nearer than the green square drawn over it, so (50, 50) stays red. Loading the shift
    // of 0.3 and multiplying by it again gives 0.6, hence green at 80. Each control point has four
    // numbers, of which the 9.0 is skipped: the strides are 4 within a row and 8 between rows. The
    // patch covers x from -0.9 to -0.1 and y from 0.5 to 0.9, which leaves (20, 40) black. Two
    // halves accumulate to the full picture, which is returned after the colours are cleared.
    expectPicture(
        R"(
        OpenGL.glEnable(OpenGL.GL_DEPTH_TEST);
        OpenGL.glColor3f(1.0f, 0.0f, 0.0f); square(0.0f, 0.0f, -0.5f);
        OpenGL.glColor3f(0.0f, 1.0f, 0.0f); square(0.0f, 0.0f, 0.5f);
        double[] shift = { 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.3, 0.0, 0.0, 1.0 };
        OpenGL.glLoadMatrix(new Matrix4d(shift)); OpenGL.glMultMatrix(new Matrix4d(shift)); square(0.0f, 0.0f, 0.0f);
        OpenGL.glLoadMatrix(new Matrix4d());
        double[][][] patch = { { { -0.9, 0.5, 0.0, 9.0 }, { -0.9, 0.9, 0.0, 9.0 } },
                               { { -0.1, 0.5, 0.0, 9.0 }, { -0.1, 0.9, 0.0, 9.0 } } };
        OpenGL.glMap2d(OpenGL.GL_MAP2_VERTEX_3, 0.0, 1.0, 8, 2, 0.0, 1.0, 4, 2, patch);
        OpenGL.glEnable(OpenGL.GL_MAP2_VERTEX_3);
        OpenGL.glMapGrid2d(2, 0.0, 1.0, 2, 0.0, 1.0);
        OpenGL.glColor3f(0.0f, 0.0f, 1.0f); OpenGL.glEvalMesh2(OpenGL.GL_FILL, 0, 2, 0, 2);
        OpenGL.glClear(OpenGL.GL_ACCUM_BUFFER_BIT);
        OpenGL.glAccum(OpenGL.GL_ACCUM, 0.5f); OpenGL.glAccum(OpenGL.GL_ACCUM, 0.5f);
        OpenGL.glClear(OpenGL.GL_COLOR_BUFFER_BIT); OpenGL.glAccum(OpenGL.GL_RETURN, 1.0f);)",
        {{50, 50, red}, {80, 50, green}, {10, 10, blue}, {40, 20, blue}, {20, 40, black}});
}

TEST_F(Drawing, AListMayDrawNothingFromAnEmptyBuffer)
{
    // Buffer 1 is bound but never given data. Zero indices need none of it, so the call must be
    // accepted into the list, and the red square shows that the commands after it still run.
    expectPicture(R"(
        OpenGL.glNewList(1, OpenGL.GL_COMPILE);
        OpenGL.glBindBuffer(OpenGL.GL_ELEMENT_ARRAY_BUFFER, 1);
        OpenGL.glDrawElements(OpenGL.GL_TRIANGLES, 0, OpenGL.GL_UNSIGNED_BYTE);
        OpenGL.glColor3f(1.0f, 0.0f, 0.0f); square(0.0f, 0.0f, 0.0f);
        OpenGL.glEndList();
        OpenGL.glCallList(1);)",
                  {{50, 50, red}});
}

TEST_F(Drawing, ContextsOfAProgramsOwnServeSeveralWindows)
{
    // The twin is a copy that stands for the same context, and both windows paint with it. Once
    // the context is deleted through one object, deleting it or making it current through the
    // other gives false. Making no context current succeeds, while a context without a graphics
    // fails.
    start(programOf(R"(
        Filled first = new Filled("First"); Filled second = new Filled("Second");
        RenderingContext context = OpenGL.createContext(first.graphics);
        RenderingContext twin = (RenderingContext)context.copy();
        Filled.context = twin;
        BaseWindow.run();
        Log.truth(OpenGL.makeCurrent(null, context)); Log.truth(OpenGL.makeCurrent(first.graphics, context));
        Log.truth(OpenGL.deleteContext(context)); Log.truth(OpenGL.deleteContext(twin));
        Log.truth(OpenGL.makeCurrent(first.graphics, twin)); Log.truth(OpenGL.makeCurrent(first.graphics, null));)",
                    R"(class Filled : OpenGLWindow {
        public static RenderingContext context;
        private bool isFirst;
        public Filled(String title) : OpenGLWindow(title, 50, 50) { isFirst = title == "First"; }
        public void paint() {
            OpenGL.makeCurrent(graphics, context);
            if (isFirst) OpenGL.glClearColor(1.0f, 0.0f, 0.0f, 1.0f); else OpenGL.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
            OpenGL.glClear(OpenGL.GL_COLOR_BUFFER_BIT);
            OpenGL.swapBuffers(graphics);
        }
    })"));
    const WindowId second = screen.waitForWindow("Second");
    const WindowId first = screen.waitForWindow("First");
    screen.resize(first, {150, 150});
    // This pixel lies outside the first 50 by 50 pixels, so it turns red only if the window paints
    // again after it has grown.
    EXPECT_TRUE(screen.shows(first, 140, 140, red));
    EXPECT_TRUE(screen.shows(second, 10, 10, blue));
    // Closing the first window is enough to end BaseWindow.run(), after which the program prints
    // its six answers.
    screen.requestClose(first);
    EXPECT_THAT(result(), Ended(0, "false\ntrue\ntrue\nfalse\nfalse\ntrue\n"));
}

TEST_F(Drawing, TheJackIsLitAndTurns)
{
    const WindowId window = startExample("TurningJack.velt", "Turning jack");
    ASSERT_TRUE(screen.shows(window, 2, 2, background));
    // The light comes from the upper left. Arms pass before the hub, but none hides the whole of such a stretch.
    const auto hubRedsFrom = [&](int x, int y) {
        // Takes ten pixels along a diagonal up to the right, from (200, 180) to (236, 144) in the
        // first use, and keeps the red of those where green is less than a third of it. Pixels of
        // other colours drop out.
        std::vector<int> reds;
        for (int step = 0; step < 10; ++step)
            if (const Colour colour = screen.pixel(window, x + 4 * step, y - 4 * step); colour.green < colour.red / 3)
                reds.push_back(colour.red);
        return reds;
    };
    // One bright red on the upper left stretch and one dark red on the lower right suffice. Both
    // are polled, as a passing arm may cover some of the pixels.
    EXPECT_TRUE(eventually([&] { return testing::Value(hubRedsFrom(200, 180), Contains(Gt(200))); }));
    EXPECT_TRUE(eventually([&] { return testing::Value(hubRedsFrom(250, 220), Contains(Lt(120))); }));

    const auto outline = [&] {
        std::vector<bool> isBackground;
        for (int x = 0; x < 480; x += 3)
            isBackground.push_back(screen.pixel(window, x, 110).isNear(background));
        return isBackground;
    };
    // The first outline is taken once, when the lambda is made. Later ones are compared with it
    // until a sample on row 110 changes between background and jack, which a still picture would
    // never do.
    EXPECT_TRUE(eventually([&, before = outline()] { return outline() != before; }));
    screen.movePointer(window, 5, 5);
    screen.typeKey("Escape");
    EXPECT_THAT(result(), Ended(0, ""));
}

TEST_F(Drawing, TheCubeIsTexturedAndFollowsAResize)
{
    const WindowId window = startExample("TexturedCube.velt", "Textured cube");
    // Compares two channels with a margin of 80 instead of asking for an exact colour, so texture
    // and shading may vary. A pixel whose red and blue lie closer together counts as neither.
    const auto isBlue = [&](int x, int y) {
        return screen.pixel(window, x, y).blue > screen.pixel(window, x, y).red + 80;
    };
    const auto isOrange = [&](int x, int y) {
        return screen.pixel(window, x, y).red > screen.pixel(window, x, y).blue + 80;
    };
    EXPECT_TRUE(eventually([&] { return isBlue(235, 290) && isOrange(300, 215); }));
    screen.resize(window, {960, 720});
    // These points are the earlier ones doubled, (235, 290) to (470, 580), so the cube must have
    // grown with the window and kept its place in it.
    EXPECT_TRUE(eventually([&] { return isBlue(470, 580) && isOrange(600, 430); }));
    // Lies near the new lower right corner, so the background must reach the added area too.
    EXPECT_TRUE(screen.shows(window, 950, 710, background));
    screen.requestClose(window);
    EXPECT_THAT(result(), Ended(0, ""));
}

} // namespace
} // namespace velt::test
