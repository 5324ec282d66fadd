// Programs that find one of the graphics libraries missing: first on the library path lies an empty file, or some other
// library, under its name. The program stops with a runtime error that names it, and the process ends as usual.
#include "opengl/Programs.h"
#include "support/GraphicsStandIns.h"

namespace velt::test {
namespace {

class MissingGraphicsLibraries : public ScreenTest {
protected:
    /// Later runs find this in place of the library.
    void replace(const std::string& library, StandIn standIn)
    {
        standIns_.replace(library, standIn);
        environment = {"LD_LIBRARY_PATH=" + standIns_.libraryPath().string()};
    }

private:
    const GraphicsStandIns standIns_;
};

TEST_F(MissingGraphicsLibraries, StopTheProgramAtItsFirstCallWithTheLibrarysName)
{
    // The call needs a function of the last library, and so loads each of them.
    const std::string consoleCall = "Log.number(1); OpenGL.glUseProgram(0); Log.number(2);";
    const std::string openWindow = R"(Log.number(1); OpenGLWindow window = new OpenGLWindow("Missing", 20, 20);
                                      Log.number(2);)";
    const std::vector<std::string> libraries = graphicsLibraries();
    ASSERT_EQ(libraries.size(), 5U);
    for (const std::string& library : libraries) {
        for (const StandIn standIn : {StandIn::EmptyFile, StandIn::OtherLibrary}) {
            SCOPED_TRACE(describe(library, standIn));
            replace(library, standIn);
            const std::string stopped = "1\n" + nativeFailure("UNABLE TO LOAD THE GRAPHICS LIBRARY '" + library + "'");
            EXPECT_THAT(run(programOf(consoleCall)), Ended(1, stopped));
            EXPECT_THAT(run(programOf(openWindow)), Ended(1, stopped));
        }
    }
}

TEST_F(MissingGraphicsLibraries, StopEveryKindOfNative)
{
    replace(graphicsLibraries().at(1), StandIn::EmptyFile);
    const std::string stopped =
        nativeFailure("UNABLE TO LOAD THE GRAPHICS LIBRARY '" + graphicsLibraries().at(1) + "'");
    for (const char* call : {"OpenGL.glClear(OpenGL.GL_COLOR_BUFFER_BIT);", "OpenGL.glGenTextures(1, new uint[1]);",
                             "OpenGL.gluNewQuadric();", "new GLObject(1).render();"}) {
        EXPECT_THAT(run(programOf(call)), Ended(1, stopped)) << call;
    }
}

TEST_F(MissingGraphicsLibraries, LeaveAProgramAloneThatDrawsNothing)
{
    // A display list is only a number until it is drawn, and without OpenGL there is none to delete.
    replace(graphicsLibraries().at(1), StandIn::EmptyFile);
    EXPECT_THAT(run(programOf("GLObject object = new GLObject(5); object.setPosition(new double[3]); Log.number(1);")),
                Ended(0, "1\n"));
}

} // namespace
} // namespace velt::test
