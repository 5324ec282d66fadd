/*
 * Runs small Velt programs that open OpenGL windows, and compares their printed output and exit
 * status with what is expected. Where a test has to act as the user, it calls `start`, waits for
 * the window by its title, drives it through `screen`, and then collects the outcome with
 * `result()`; programs that need no prodding go through `run` in one step. The window classes
 * print from their event methods, so the order of the lines shows the order of the events. The
 * last tests cover screens without OpenGL, the libraries that the plug-ins name, and programs
 * without a display.
 */
#include "opengl/Programs.h"

namespace velt::test {
namespace {

using Windows = ScreenTest;
using WithoutDisplay = ProgramTest;

// The constructor itself delivers `init` and the first `size`, which is why "true" and "size 200
// 100" come before "made". The other events wait for `BaseWindow.run()`. Here `close` only prints,
// yet the loop ends, and the last "true" shows that the window can still be drawn on afterwards.
TEST_F(Windows, ReceiveRealEventsInOrder)
{
    // The reference local moves the parameters of `mouseMove` within its frame.
    start(programOf(R"(Logger window = new Logger(); Stream.writeLine("made"); BaseWindow.run();
                       Log.truth(window.swapBuffers());)",
                    R"(class Logger : OpenGLWindow {
        public Logger() : OpenGLWindow("Fenêtre", 200, 100) {}
        private void log(String event, int value) { Stream.writeLine(event + " " + Integer.toString(value)); }
        public void init() { Log.truth(OpenGL.swapBuffers(graphics)); }
        public void size(int width, int height) { log("size " + Integer.toString(width), height); }
        public void keyDown(int key) { log("key", key); }
        public void mouseButtonDown(int button) { log("down", button); }
        public void mouseButtonUp(int button) { log("up", button); }
        public void mouseMove(int x, int y) { String text = "move " + Integer.toString(x); log(text, y); }
        public void close() { Stream.writeLine("close"); }
    })"));
    const WindowId window = screen.waitForWindow("Fenêtre");
    ASSERT_EQ(screen.sizeOf(window), (WindowSize{200, 100}));
    screen.movePointer(window, 30, 70);
    // Keys arrive as virtual key codes rather than characters: "a" gives 65, the code of the
    // capital letter, and "F2" gives 113.
    for (const char* key : {"a", "7", "Left", "Up", "Right", "Down", "space", "Return", "Escape", "F2"})
        screen.typeKey(key);
    // X numbers the buttons from 1 as left, middle and right, and uses 4 for the wheel. The
    // program sees 1, 2 and 3 as 0, 1 and 2, and 4 must give neither `down` nor `up`, so four
    // clicks print only three pairs.
    for (const unsigned button : {1, 2, 4, 3})
        screen.click(button);
    screen.resize(window, {320, 240});
    screen.requestClose(window);

    EXPECT_THAT(result(), Ended(0, "true\nsize 200 100\nmade\nmove 30 70\n"
                                   "key 65\nkey 55\nkey 37\nkey 38\nkey 39\nkey 40\nkey 32\nkey 13\nkey 27\nkey 113\n"
                                   "down 0\nup 0\ndown 1\nup 1\ndown 2\nup 2\nsize 320 240\nclose\ntrue\n"));
}

TEST_F(Windows, ReceiveEveryKeyWithItsVirtualKeyCode)
{
    // Each key is typed without Shift, so the punctuation keys give the first of their symbols.
    const std::pair<const char*, int> keys[] = {
        {"semicolon", 0xBA},  {"equal", 0xBB},     {"comma", 0xBC},       {"minus", 0xBD},       {"period", 0xBE},
        {"slash", 0xBF},      {"grave", 0xC0},     {"bracketleft", 0xDB}, {"backslash", 0xDC},   {"bracketright", 0xDD},
        {"apostrophe", 0xDE}, {"Caps_Lock", 0x14}, {"Num_Lock", 0x90},    {"Scroll_Lock", 0x91}, {"Pause", 0x13},
        {"Menu", 0x5D},       {"Super_L", 0x5B},   {"Super_R", 0x5C},
    };
    start(programOf(R"(Keys window = new Keys(); BaseWindow.run();)", R"(class Keys : OpenGLWindow {
        public Keys() : OpenGLWindow("Keys", 50, 50) {}
        public void keyDown(int key) { Log.number(key); }
        public void close() { destroy(); }
    })"));
    const WindowId window = screen.waitForWindow("Keys");
    screen.movePointer(window, 10, 10); // Without a window manager, the keys go where the pointer is.
    std::string expected;
    // The expected text grows in the order of typing, so a key that is lost, doubled or out of
    // turn fails the comparison too.
    for (const auto& [name, code] : keys) {
        screen.typeKey(name);
        expected += std::to_string(code) + '\n';
    }
    screen.requestClose(window);
    EXPECT_THAT(result(), Ended(0, expected));
}

// A handler set on the window takes the event instead of the overriding method, so "method" must
// not be printed. The static function gets the window as its first argument and casts it back to
// `Handled`. It also ends the loop with `quit()`, so no close request is needed.
TEST_F(Windows, RunAStaticHandlerInPlaceOfTheMethod)
{
    // The list stands for all the native libraries of the program, hence the usual ones beside the
    // plug-in that provides `Handlers`. It has to be set before the program starts.
    useLibraries({"lib/velt/lib/Velt.Math.so", "lib/velt/lib/Velt.OpenGL.so", "lib/velt/lib/Velt.VGX.so",
                  "tests/plugins/Handlers.so"});
    start(programOf(R"(Handled window = new Handled(); void(static)(Component, int, int) handler = Handled.onMove;
                       Handlers.set(window, 7, handler); BaseWindow.run();)",
                    R"(using Library; class Handled : OpenGLWindow {
        public Handled() : OpenGLWindow("Handled", 50, 50) {}
        public void mouseMove(int x, int y) { Stream.writeLine("method"); }
        public static void onMove(Component component, int x, int y) {
            Handled window = (Handled)component;
            Log.truth(window.swapBuffers()); Log.number(x); Log.number(y);
            BaseWindow.quit();
        }
    })"));
    screen.movePointer(screen.waitForWindow("Handled"), 3, 4);
    EXPECT_THAT(result(), Ended(0, "true\n3\n4\n"));
}

// Nine of the first ten windows are no longer referenced, but still count. Destroying the last one
// twice must free one place, not two: 10 - 1 leaves room for "tenth", and "eleventh" then fails.
// Drawing on the destroyed window gives false instead of an error, and the sizes 0 and -5 are
// accepted.
TEST_F(Windows, AreLimitedToTenAtATime)
{
    EXPECT_THAT(run(programOf(R"(
        OpenGLWindow last = null;
        for (int i = 0; i < 10; i++) last = new OpenGLWindow("", 0, -5);
        last.destroy(); last.destroy();
        Log.truth(last.swapBuffers());
        last = new OpenGLWindow("tenth", 9, 9);
        Stream.writeLine("ten");
        last = new OpenGLWindow("eleventh", 9, 9);)")),
                Ended(1, "false\nten\n" + nativeFailure("MAXIMUM NUMBER OF WINDOWS EXCEEDED")));
}

// Each `idle` allocates 30000 arrays to bring on collections, also in the round in which the
// window has just destroyed itself and its method is still running. `age` and `lifetime` are
// fields of the window, so the printed 3 and 6 are right only if the object outlives those
// collections.
TEST_F(Windows, SurviveCollectionsUntilTheyAreDestroyed)
{
    // Nothing but its pin holds a window here, and each destroys itself inside an event. Then the loop has no work.
    EXPECT_THAT(run(programOf(R"(Brief.open(3); Brief.open(6); BaseWindow.run(); Stream.writeLine("none left");)",
                              R"(class Brief : OpenGLWindow {
        private int lifetime, age;
        public Brief() : OpenGLWindow("Brief", 20, 20) {}
        public static void open(int lifetime) { Brief window = new Brief(); window.lifetime = lifetime; }
        public void idle() {
            age++;
            if (age == lifetime) { destroy(); Log.number(age); }
            for (int i = 0; i < 30000; i++) { Object garbage = new int[100]; }
        }
    })")),
                Ended(0, "3\n6\nnone left\n"));
}

// The program calls `idle` directly, outside the event loop, until `swapBuffers()` turns false.
// Only `BaseWindow.run()` then handles the news that the window has gone, and it must return
// without a close request.
TEST_F(Windows, EndTheLoopWhenAnotherClientDestroysThem)
{
    // The program draws one more frame into the window that has gone, before its loop hears of that.
    start(programOf(R"(Busy window = new Busy(); do window.idle(); while (window.swapBuffers()); window.idle();
                       BaseWindow.run(); Log.truth(window.swapBuffers());)",
                    R"(class Busy : OpenGLWindow {
        public Busy() : OpenGLWindow("Busy", 20, 20) {}
        public void idle() { OpenGL.glViewport(0, 0, 20, 20); OpenGL.glClear(OpenGL.GL_COLOR_BUFFER_BIT); swapBuffers(); }
    })"));
    const WindowId window = screen.waitForWindow("Busy");
    // Black is OpenGL's initial clear colour, which the program leaves as it is. Checking a pixel
    // first makes sure that the window is being drawn on before it is taken away.
    ASSERT_TRUE(screen.shows(window, 5, 5, {0, 0, 0}));
    screen.destroyWindow(window);
    EXPECT_THAT(result(), Ended(0, "false\n"));
}

// The main thread owns no window, so its own `BaseWindow.run()` returns at once although the other
// thread's window is open. It can still swap that window's buffers. The program then ends while
// the owner is in its loop, and "not stopped" would show that this loop had returned to its
// caller.
TEST_F(Windows, BelongToTheirThreadWhoseLoopStopsWithTheProgram)
{
    EXPECT_THAT(run(programOf(R"(
        Thread thread = new Thread(new Owner(), null);
        thread.start();
        while (Owner.window == null) Thread.sleep(1);
        BaseWindow.run();
        Log.truth(Owner.window.swapBuffers());)",
                              R"(class Owner : IRun {
        public static OpenGLWindow window;
        public Object run(Object arg) {
            window = new OpenGLWindow("Owned", 20, 20);
            BaseWindow.run();
            Stream.writeLine("not stopped");
            return null;
        }
    })")),
                Ended(0, "true\n"));
}

// The main thread calls `show` as well, so three threads each open a window and run a loop of
// their own. A frame counts only if its swap succeeds, and a window goes at its ninth, so the
// three results join as "9" + "9" + "9".
TEST_F(Windows, OpenAndDrawOnSeveralThreadsAtOnce)
{
    EXPECT_THAT(run(programOf(R"(
        Thread first = new Thread(Brief.show, null); Thread second = new Thread(Brief.show, null);
        first.start(); second.start();
        Stream.writeLine(Brief.show(null).toString() + first.getReturnValue().toString() + second.getReturnValue().toString());)",
                              R"(class Brief : OpenGLWindow {
        private int frames;
        public Brief() : OpenGLWindow("Brief", 20, 20) {}
        public void idle() {
            OpenGL.glClear(OpenGL.GL_COLOR_BUFFER_BIT);
            if (swapBuffers()) frames++;
            if (frames == 9) destroy();
        }
        public static Object show(Object unused) { Brief window = new Brief(); BaseWindow.run(); return new Integer(window.frames); }
    })")),
                Ended(0, "999\n"));
}

TEST_F(Windows, FailTheRunWhenAnEventMethodFails)
{
    // The name is spliced into the class, so that each round overrides one method with a body that
    // throws. An exception from any of them has to end the program with status 1.
    for (const std::string event : {"init", "paint", "idle", "close"}) {
        SCOPED_TRACE(event);
        start(programOf(R"(Faulty window = new Faulty(); BaseWindow.run(); Stream.writeLine("went on");)",
                        R"(class Faulty : OpenGLWindow { public Faulty() : OpenGLWindow("Faulty", 20, 20) {}
                           public void )" +
                            event + R"(() { throw new Exception(""); } })"));
        // The other three events come without any help from the user.
        if (event == "close")
            screen.requestClose(screen.waitForWindow("Faulty"));
        const ProcessResult ended = result();
        EXPECT_THAT(ended, testing::FieldsAre(1, testing::HasSubstr("In method: public virtual void " + event), ""));
        // "went on" would mean that the loop had swallowed the exception. The other text would
        // mean that a deletion failed while the program was ending.
        EXPECT_THAT(ended.output, testing::Not(testing::ContainsRegex("went on|FAILED TO DELETE")));
    }
}

/// Screens that OpenGL can't draw on: one whose server lacks GLX, and one whose 8 bits give no visual for OpenGL.
class ScreensWithoutOpenGL : public ProgramTest, public testing::WithParamInterface<ScreenKind> {
protected:
    // Built with the fixture, so each parameter has its own screen before the test body runs.
    VirtualScreen screen{GetParam()};
};

// The 1 shows that the program itself starts on such a screen, and the missing 2 that the
// constructor doesn't return. The causes are printed first, from the inside outwards, and the
// native failure follows them.
TEST_P(ScreensWithoutOpenGL, RefuseAWindowWithTheContextsErrors)
{
    EXPECT_THAT(run(programOf(R"(Log.number(1); OpenGLWindow window = new OpenGLWindow("None", 20, 20);
                                 Log.number(2);)")),
                Ended(1, "1\n" +
                             runtimeErrors({"ERROR OCCURED WHILE CREATING AN OPENGL RENDERING CONTEXT",
                                            "ERROR CREATING AN OPENGL RENDERING CONTEXT"}) +
                             nativeFailure("ERROR CREATING WINDOW", "FAILED TO CREATE WINDOW")));
    // The refused window must not stay behind on the screen; 0 is no window's id in X.
    EXPECT_EQ(screen.findWindow("None"), 0U);
}

// The first screen has 24 bits, so that the lack of GLX is the only reason to refuse it.
INSTANTIATE_TEST_SUITE_P(, ScreensWithoutOpenGL,
                         testing::Values(ScreenKind{.depth = 24, .hasGLX = false}, ScreenKind{.depth = 8}));

TEST(GraphicsLibraries, AreLoadedByThePluginsOnlyWhenFirstCalled)
{
    // Every program loads these plug-ins, and most open no window.
    for (const char* plugin : {"Velt.OpenGL.so", "Velt.VGX.so"}) {
        const std::string file = std::string(VELT_BUILD_DIRECTORY) + "/lib/velt/lib/" + plugin;
        // The C library has to be listed, or else a failed `readelf` with empty output would pass
        // the check for absent names.
        EXPECT_THAT(runProcess({"readelf", "--dynamic", file}).output,
                    testing::AllOf(testing::HasSubstr("Shared library: [libc.so"),
                                   testing::Not(testing::ContainsRegex("libX11|libGL|libOpenGL"))))
            << plugin;
    }
}

// Without a context, the constants can be read, `glClear` and `glDrawArrays` have no effect,
// deleting an unused context gives false, and making none current gives true. An `Applet` without
// a window doesn't keep the loop going either.
TEST_F(WithoutDisplay, OnlyOpeningAWindowFails)
{
    environment = {"DISPLAY="};
    EXPECT_THAT(
        run(programOf(R"(
        Log.number((int)OpenGL.GL_DEPTH_TEST); Log.number((int)OpenGL.GLU_FILL);
        OpenGL.glClear(OpenGL.GL_COLOR_BUFFER_BIT); OpenGL.glDrawArrays(OpenGL.GL_TRIANGLES, 0, 3);
        Log.truth(OpenGL.deleteContext(new RenderingContext())); Log.truth(OpenGL.makeCurrent(null, null));
        Applet pinned = new Applet();
        BaseWindow.run();
        OpenGLWindow window = new OpenGLWindow("None", 20, 20);)")),
        Ended(1, "2929\n100012\nfalse\ntrue\n" + nativeFailure("ERROR CREATING WINDOW", "FAILED TO CREATE WINDOW")));
    // Unlike `glClear`, this function must come from a rendering context, so calling it without
    // one ends the program.
    EXPECT_THAT(run(programOf("OpenGL.glUseProgram(0);")),
                Ended(1, nativeFailure("OPENGL FUNCTION NOT AVAILABLE: NO RENDERING CONTEXT PROVIDES IT")));
}

// `Velt.Math.so` is left out of the list here. The program is empty, so the failure can only come
// from loading the libraries.
TEST_F(WithoutDisplay, StartUpFailsWhenTheMatricesAreMissing)
{
    useLibraries({"lib/velt/lib/Velt.OpenGL.so", "lib/velt/lib/Velt.VGX.so"});
    EXPECT_THAT(
        run(programOf("")),
        testing::FieldsAre(
            1, testing::StartsWith(runtimeErrors({"ERROR DETECTED WHILE LOADING EXTERNAL LIBRARY NAMES"})), ""));
}

} // namespace
} // namespace velt::test
