// From a page's address to a running applet: velt-page, the control, VeltApplet and the runtime, all for real.
#include "WebServer.h"
#include "support/GraphicsStandIns.h"
#include "support/Process.h"
#include "support/TemporaryDirectory.h"
#include "support/VirtualScreen.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace velt::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

const fs::path example = VELT_SOURCE_DIRECTORY "/examples/applet/Pinwheel.velt";

// The colours tell who painted a pixel: night is the applet's background, orange the hub at the
// start and green the hub after the space key, while white is what the page shows when no applet
// covers it.
constexpr Colour night{26, 26, 51};
constexpr Colour orange{255, 153, 0};
constexpr Colour green{51, 204, 102};
constexpr Colour white{255, 255, 255};

// Each test serves or names a source, calls open to fork velt-page, and then watches pixels, the
// shared output file and the process tree. A test ends the page with closePage, which asks its
// window to close, or with killPage, which gives it no chance to clean up. Both set page_ to 0
// once the process is being waited for, so TearDown has something to kill only when a test stopped
// halfway.
class AppletInPage : public testing::Test {
protected:
    /// A VeltApplet that outlives its velt-page becomes a child of this process, which can then see how it ends.
    explicit AppletInPage(ScreenKind kind = {}) : screen(kind) { prctl(PR_SET_CHILD_SUBREAPER, 1); }

    void TearDown() override
    {
        // The check matters beyond tidiness: kill with 0 would hit this process's own group, and
        // with -1, which a failed fork leaves here, every process the user may signal.
        if (page_ > 0)
            kill(page_, SIGKILL);
        // HOME points to this folder while the programs run, so a file they drop in the user's
        // home shows up here.
        EXPECT_TRUE(fs::is_empty(home_.path()));
    }

    /// Starts velt-page, with its output and VeltApplet's in one file. An empty `home` lets the runtime find its own.
    void open(const std::string& pageUrl, const std::string& location, const fs::path& tree = VELT_BUILD_DIRECTORY,
              const fs::path& home = {})
    {
        const std::string program = tree / "bin/velt-page";
        // Writing an empty file first discards the output of an earlier open in the same test.
        // Appending lets two processes write to the file without overwriting each other. The
        // descriptor itself closes on exec, but the copies that dup2 makes don't inherit that flag
        // and stay open.
        const platform::Descriptor log(::open(folder.write("output", "").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
        // The environment is prepared before the fork, because a child forked from a process with
        // threads may call little more than async-signal-safe functions before exec, and setenv
        // isn't one. The changes last in this process, so what an earlier open or the caller's
        // shell has set is cleared first.
        for (const char* variable : {"VELT_HOME", "VELT_REGISTRY", "XDG_CONFIG_HOME"})
            unsetenv(variable);
        if (!home.empty())
            setenv("VELT_HOME", home.c_str(), 1);
        setenv("HOME", home_.path().c_str(), 1);
        if ((page_ = fork()) == 0) {
            dup2(log.number(), STDOUT_FILENO);
            dup2(log.number(), STDERR_FILENO);
            execl(program.c_str(), program.c_str(), pageUrl.c_str(), location.c_str(), nullptr);
            // Reached when execl fails. A plain exit or return would run the test program's own
            // cleanup a second time in the child.
            _exit(127);
        }
        window = screen.waitForWindow(location);
        // A fatal assertion returns from this function alone, so the calling test goes on to its
        // next line.
        ASSERT_NE(window, 0U) << output();
    }

    void openSource(const std::string& source)
    {
        // The origin serves as the page's address, so the relative location Test.velt resolves to
        // this path.
        server.serve("/Test.velt", "using Library.VGX;\n" + source + '\n');
        open(server.origin(), "Test.velt");
    }

    std::string output() const { return contentOf(folder / "output"); }

    testing::AssertionResult prints(const std::string& text) const
    {
        // Searches the whole output since open, so text that was printed before the call counts
        // too. On failure the message shows what was printed instead.
        return testing::AssertionResult(eventually([&] { return output().find(text) != text.npos; })) << output();
    }

    /// 0 when there is none, not even a zombie.
    pid_t appletProcess() const
    {
        // The kernel lists children by the thread that forked them, so the file of every thread of
        // the page is read. An empty file leaves the number as it was, so a child found earlier
        // isn't lost. This works while the page exists and has at most one child; once the page is
        // reaped, opening its folder throws.
        pid_t child = 0;
        for (const auto& thread : fs::directory_iterator("/proc/" + std::to_string(page_) + "/task"))
            std::ifstream(thread.path() / "children") >> child;
        return child;
    }

    /// The status as waitpid gives it, or -1 when the process does not end.
    static int statusOf(pid_t process)
    {
        int status = -1;
        // With WNOHANG, waitpid gives 0 while the process runs and leaves the status untouched,
        // hence the -1 after a timeout. It gives -1 at once for a process that isn't a child of
        // this one, and the status stays -1 as well.
        eventually([&] { return waitpid(process, &status, WNOHANG) != 0; });
        return status;
    }

    void closePage()
    {
        screen.requestClose(window);
        EXPECT_EQ(statusOf(std::exchange(page_, 0)), 0) << output();
    }

    /// Gives VeltApplet's status.
    int killPage()
    {
        // Must be asked before the kill, since the link from page to applet disappears with the
        // page.
        const pid_t applet = appletProcess();
        kill(page_, SIGKILL);
        // Once the page has ended, the kernel has handed its orphan to this process, the nearest
        // subreaper, and from then on waitpid accepts the applet's number.
        statusOf(std::exchange(page_, 0));
        return applet != 0 ? statusOf(applet) : -1;
    }

    /// The pinwheel's hub has one colour however far it has turned.
    void playWithThePinwheel() const
    {
        // A new page's applet is 640 by 480, so this is its middle. The space key turns the hub
        // green where it stands, the click moves it to the pointer at (150, 140), and resizing to
        // 900 by 700 puts it in the new middle, (450, 350). The last pixel lies outside the old
        // area, so it shows that the drawing grew with the window.
        ASSERT_TRUE(screen.shows(window, 320, 240, orange)) << output();
        EXPECT_TRUE(screen.shows(window, 5, 5, night));
        screen.movePointer(window, 150, 140);
        screen.typeKey("space");
        EXPECT_TRUE(screen.shows(window, 320, 240, green));
        screen.click(1);
        EXPECT_TRUE(screen.shows(window, 150, 140, green));
        EXPECT_TRUE(screen.shows(window, 320, 240, night));
        screen.resize(window, {900, 700});
        EXPECT_TRUE(screen.shows(window, 450, 350, green));
        EXPECT_TRUE(screen.shows(window, 895, 695, night));
    }

    const VirtualScreen screen;
    const TemporaryDirectory folder;
    WebServer server;
    WindowId window = 0;

private:
    const TemporaryDirectory home_;
    pid_t page_ = 0;
};

TEST_F(AppletInPage, RunsFromSourceAndClosesWithThePage)
{
    server.serve("/demo/Pinwheel.velt", contentOf(example));
    open(server.origin() + "/demo/index.html", "Pinwheel.velt");
    playWithThePinwheel();
    // Taken now, because closePage leaves no page to ask for its child.
    const pid_t applet = appletProcess();
    closePage();
    // Either result of waitpid will do: the applet's number if it was orphaned and is reaped here,
    // or -1 if the page had already reaped it.
    EXPECT_TRUE(eventually([&] { return waitpid(applet, nullptr, WNOHANG) != 0; }));
    EXPECT_EQ(output(), "Goodbye.\n");
}

TEST_F(AppletInPage, RunsFromClassDocumentsAndClosesWhenThePageDies)
{
    const TemporaryDirectory classes;
    ASSERT_EQ(runProcess({builtProgram("veltc"), example, "-o", classes.path()}).status, 0);
    // Serves whatever documents the compiler wrote, one per class, without knowing their names.
    for (const auto& document : fs::directory_iterator(classes.path()))
        server.serve("/demo/" + document.path().filename().string(), contentOf(document));
    open(server.origin() + "/demo/index.html", "Pinwheel.class");
    playWithThePinwheel();
    EXPECT_EQ(killPage(), 0);
    EXPECT_EQ(output(), "Goodbye.\n");
    // The page's own index.html is absent, since it merely gives the base for relative locations.
    // The matcher ignores order but not repeats, so each class is fetched once.
    EXPECT_THAT(server.requests(),
                testing::UnorderedElementsAre("/demo/Pinwheel.class", "/demo/Wheel.class", "/demo/Colour.class"));
}

TEST_F(AppletInPage, RunsFromAFileInAnInstalledTreeThatWasMoved)
{
    ASSERT_EQ(runProcess({VELT_CMAKE, "--install", VELT_BUILD_DIRECTORY, "--prefix", folder / "first"}).status, 0);
    // After the move, a path fixed at installation would lead nowhere. The blank in the new name
    // tests paths that need care when they are passed on.
    fs::rename(folder / "first", folder / "moved here");
    open("file://" + example.parent_path().string() + '/', "Pinwheel.velt", folder / "moved here");
    ASSERT_TRUE(screen.shows(window, 320, 240, orange)) << output();
    // The build tree holds a library of the same name, so a working applet alone wouldn't show
    // which one was loaded. The wait for the hub comes first, as by then the library is mapped.
    const std::string mapped = contentOf("/proc/" + std::to_string(appletProcess()) + "/maps");
    EXPECT_THAT(mapped, HasSubstr("moved here/lib/velt/lib/Velt.OpenGL.so"));
    EXPECT_EQ(killPage(), 0);
}

TEST_F(AppletInPage, GetsEachEventWithItsArguments)
{
    // Two arguments are packed into one number, the first times 1000 plus the second: 640 by 480
    // prints as 640480, and the pointer at (12, 34) as 12034. Swapped arguments would therefore
    // show.
    openSource(R"(
        class Test : Applet {
            public virtual void init() { say("init", 0); }
            public virtual void size(int width, int height) { say("size", width * 1000 + height); }
            public virtual void keyDown(int key) { say("key", key); }
            public virtual void mouseMove(int x, int y) { say("move", x * 1000 + y); }
            public virtual void mouseButtonDown(int button) { say("down", button); }
            public virtual void mouseButtonUp(int button) { say("up", button); }
            public virtual void close() { say("close", 0); }
            private void say(String event, int number) { Stream.writeLine(event + " " + Integer.toString(number)); }
        })");
    // Input sent before the applet knows its size could arrive too early to be seen.
    ASSERT_TRUE(prints("size 640480\n"));
    screen.movePointer(window, 12, 34);
    screen.click(3);
    for (const char* key : {"Left", "semicolon", "Menu"})
        screen.typeKey(key);
    screen.resize(window, {300, 200});
    // Waiting here keeps the kill from overtaking the last event, as the whole output is compared
    // below.
    EXPECT_TRUE(prints("size 300200\n"));
    EXPECT_EQ(killPage(), 0);
    // X's button 3 reaches the applet as 2, and the keys arrive as 37, 186 and 93 rather than as X
    // key symbols. Because killPage waits for the applet, the line from close is in the file by
    // now.
    EXPECT_EQ(output(),
              "init 0\nsize 640480\nmove 12034\ndown 2\nup 2\nkey 37\nkey 186\nkey 93\nsize 300200\nclose 0\n");
}

TEST_F(AppletInPage, ThatFailsLeavesThePageAsItWas)
{
    // The missing file has to be the first case, since the later ones serve /Test.velt and the
    // server lives for the whole test.
    const std::pair<std::string, std::string> failures[] = {
        {"", "VeltApplet: can't download Test.velt\n"},
        {"class {", "ERROR ENCOUNTERED WHILE COMPILING APPLET SOURCE CHARS\n"},
        {"class Test : Applet { public virtual void idle() { throw new Exception(\"\"); } }", "Unhandled exception"},
    };
    for (const auto& [source, message] : failures) {
        source.empty() ? open(server.origin(), "Test.velt") : openSource(source);
        EXPECT_TRUE(prints(message));
        // The page has to have reaped the applet too, since a zombie would still be listed as its
        // child.
        EXPECT_TRUE(eventually([&] { return appletProcess() == 0; }));
        EXPECT_TRUE(screen.shows(window, 5, 5, white));
        closePage();
        // Looked for after the page has closed, so that a report written at its exit is included.
        EXPECT_THAT(output(), testing::Not(HasSubstr("Sanitizer")));
    }
}

class AppletOnScreenWithoutGLX : public AppletInPage {
protected:
    // The display is made by the base class's constructor, so the lack of GLX has to be passed
    // down here.
    AppletOnScreenWithoutGLX() : AppletInPage({.hasGLX = false}) {}
};

TEST_F(AppletOnScreenWithoutGLX, FailsItsStartAndLeavesThePageAsItWas)
{
    server.serve("/demo/Pinwheel.velt", contentOf(example));
    open(server.origin() + "/demo/index.html", "Pinwheel.velt");
    EXPECT_TRUE(prints("ERROR OCCURED WHILE CREATING AN OPENGL RENDERING CONTEXT"));
    EXPECT_TRUE(eventually([&] { return appletProcess() == 0; }));
    EXPECT_TRUE(screen.shows(window, 5, 5, white));
    closePage();
    EXPECT_THAT(output(), HasSubstr("FAILED TO CREATE A RENDERING CONTEXT"));
    EXPECT_THAT(output(), testing::Not(HasSubstr("Sanitizer")));
}

/// Each of the graphics libraries in turn lies first on the library path, as an empty file or as some other library.
class AppletWithoutAGraphicsLibrary : public AppletInPage {
protected:
    /// Gives the setting of the library path that finds the stand-in first.
    std::string replace(const std::string& library, StandIn standIn) const
    {
        standIns_.replace(library, standIn);
        return standIns_.libraryPath().string();
    }

    /// The same, with Xlib itself, lacking the function.
    std::string replaceXlibLacking(const std::string& function) const
    {
        // The list of graphics libraries begins with Xlib, and the tests below rely on the same
        // order.
        standIns_.replaceLacking(graphicsLibraries().at(0), function);
        return standIns_.libraryPath().string();
    }

private:
    const GraphicsStandIns standIns_;
};

TEST_F(AppletWithoutAGraphicsLibrary, FailsAsAnyAppletDoesAndNeverTakesThePageWithIt)
{
    server.serve("/demo/Pinwheel.velt", contentOf(example));
    const std::vector<std::string> names = graphicsLibraries();
    // Guards the indices below, and makes a change to the list of libraries fail here first.
    ASSERT_EQ(names.size(), 5U);
    // Xlib is the page's own, and the first that VeltApplet needs; its window needs OpenGL and GLX; the applet's
    // first OpenGL calls need the rest.
    const std::pair<std::string, std::string> stops[] = {
        {names[0], "velt-page: can't load the graphics library '" + names[0] + "'\n"},
        {names[1], "VeltApplet: can't load the graphics library '" + names[1] + "'\n"},
        {names[2], "VeltApplet: can't load the graphics library '" + names[2] + "'\n"},
        {names[3], "\nVELT RUNTIME ERROR: UNABLE TO LOAD THE GRAPHICS LIBRARY '" + names[3] + "'\n"},
        {names[4], "\nVELT RUNTIME ERROR: UNABLE TO LOAD THE GRAPHICS LIBRARY '" + names[4] + "'\n"},
    };
    for (const auto& [library, message] : stops) {
        for (const StandIn standIn : {StandIn::EmptyFile, StandIn::OtherLibrary}) {
            SCOPED_TRACE(describe(library, standIn));
            const std::string path = replace(library, standIn);
            // Without Xlib the page shows no window and open would wait in vain, so both programs
            // are run directly and to their end. VeltApplet gets a made-up window handle, which it
            // doesn't come to use.
            if (library == names[0]) {
                const ProcessOptions options{.environment = {"LD_LIBRARY_PATH=" + path, "VELT_REGISTRY="}};
                const ProcessResult page =
                    runProcess({builtProgram("velt-page"), server.origin(), "Pinwheel.velt"}, options);
                EXPECT_EQ(page.status, 1);
                EXPECT_EQ(page.errorOutput, message);
                const ProcessResult applet =
                    runProcess({builtProgram("VeltApplet"), "00000001", "Pinwheel.velt"}, options);
                EXPECT_EQ(applet.status, 1);
                EXPECT_EQ(applet.errorOutput, "VeltApplet: can't load the graphics library '" + library + "'\n");
                continue;
            }
            setenv("LD_LIBRARY_PATH", path.c_str(), 1);
            open(server.origin() + "/demo/index.html", "Pinwheel.velt");
            // The page has its own copy of the environment since the fork. Left set, the path
            // would also affect programs that this process starts later.
            unsetenv("LD_LIBRARY_PATH");
            EXPECT_TRUE(prints(message));
            EXPECT_TRUE(eventually([&] { return appletProcess() == 0; }));
            EXPECT_TRUE(screen.shows(window, 5, 5, white));
            closePage();
            // What a process prints as it aborts.
            EXPECT_THAT(output(), testing::Not(HasSubstr("of the graphics libraries")));
        }
    }
}

TEST_F(AppletWithoutAGraphicsLibrary, OfAnXlibThatLacksAFunctionEndsThePageOrFailsTheControlAsOtherFailuresDo)
{
    // Only the page's loop reads the next event of its window.
    server.serve("/demo/Pinwheel.velt", contentOf(example));
    const ProcessResult page = runProcess({builtProgram("velt-page"), server.origin(), "Pinwheel.velt"},
                                          {.environment = {"LD_LIBRARY_PATH=" + replaceXlibLacking("XNextEvent")}});
    EXPECT_EQ(page.status, 1);
    EXPECT_THAT(page.errorOutput, testing::StartsWith("velt-page: the graphics libraries have no function "
                                                      "'XNextEvent'\n"));

    // Only the control draws text, which it does as soon as its window shows, and so fails the window before
    // VeltApplet has connected; the page goes on.
    setenv("LD_LIBRARY_PATH", replaceXlibLacking("XQueryFont").c_str(), 1);
    open(server.origin() + "/demo/index.html", "Pinwheel.velt");
    unsetenv("LD_LIBRARY_PATH");
    EXPECT_TRUE(prints("VeltApplet: can't connect to the control\n"));
    EXPECT_TRUE(eventually([&] { return appletProcess() == 0; }));
    EXPECT_TRUE(screen.shows(window, 5, 5, white));
    closePage();
    EXPECT_THAT(output(), testing::Not(HasSubstr("graphics")));
}

TEST_F(AppletInPage, ThatNeverReturnsStillEndsWithThePage)
{
    openSource(R"(class Test : Applet {
        public virtual void init() { Stream.writeLine("stuck"); while (true) Thread.sleep(100); }
    })");
    ASSERT_TRUE(prints("stuck\n"));
    // W_EXITCODE(1, 0) is the status of a process that exited with code 1 by itself, not by a
    // signal.
    EXPECT_EQ(killPage(), W_EXITCODE(1, 0));
    EXPECT_EQ(output(), "stuck\nVeltApplet: the applet did not close with its page\n");
}

/// The start hangs where the runtime loads its native libraries, and so in the dynamic loader, which holds a lock that
/// any other thread of the process may need next. The time only tells ten seconds from a hang.
TEST_F(AppletInPage, WhoseStartHangsStillEndsTenSecondsAfterThePage)
{
    const TemporaryDirectory home;
    fs::create_directory(home / "lib");
    // Links to the real libraries make this a complete home for the runtime, with one library more
    // that hangs while it is loaded.
    for (const auto& library : fs::directory_iterator(VELT_BUILD_DIRECTORY "/lib/velt/lib"))
        fs::create_symlink(library.path(), home / "lib" / library.path().filename());
    fs::copy_file(VELT_BUILD_DIRECTORY "/tests/plugins/hanging_library.so", home / "lib/Hangs.so");
    server.serve("/Test.velt", "class Test : Library.VGX.Applet {}");
    open(server.origin(), "Test.velt", VELT_BUILD_DIRECTORY, home.path());
    // The library appears among the mappings before its code runs, so from here on the applet is
    // in the loader or about to hang there.
    ASSERT_TRUE(eventually([&] {
        const pid_t applet = appletProcess();
        return applet != 0 &&
               contentOf("/proc/" + std::to_string(applet) + "/maps").find("Hangs.so") != std::string::npos;
    })) << output();

    const auto pageEnd = std::chrono::steady_clock::now();
    EXPECT_EQ(killPage(), W_EXITCODE(1, 0));
    // The time includes the wait inside killPage, so eventually has to be patient for more than
    // ten seconds, or the status above would be -1.
    EXPECT_LT(std::chrono::steady_clock::now() - pageEnd, std::chrono::seconds(20));
    EXPECT_EQ(output(), "VeltApplet: the applet did not close with its page\n");
}

} // namespace
} // namespace velt::test
