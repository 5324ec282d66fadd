// The loader's rules, and programs that use a native library, shown with real plug-ins.
#include "support/Process.h"
#include "support/RuntimeTest.h"
#include "velt/Exports.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace velt::test {
namespace {

using testing::HasSubstr;

// Root of the build output. The fixtures take the plug-ins from its tests/plugins and the applet
// library from its lib/velt.
const std::filesystem::path buildTree = VELT_BUILD_DIRECTORY;

/// Gives the runtime an install directory that holds Velt.VGX and whatever the test adds.
class NativeLibraries : public testing::Test {
protected:
    // `home` is declared last in the class but is still built before this body runs, so the
    // directory exists here. VELT_HOME has to be set before a test starts the runtime.
    NativeLibraries()
    {
        std::filesystem::create_directory(home / "lib");
        // A link is enough, and a test that removes it takes away only the link, not the library
        // in the build tree.
        std::filesystem::create_symlink(buildTree / "lib/velt/lib/Velt.VGX.so", home / "lib/Velt.VGX.so");
        setenv("VELT_HOME", home.path().c_str(), true);
    }
    ~NativeLibraries() override
    {
        // This body runs before `home` is destroyed, so VELT_HOME does not go on naming a deleted
        // directory for later tests. The stress setting is cleared here so that it ends with its
        // test even when an assertion leaves early.
        setenv("VELT_HOME", (buildTree / "lib/velt").c_str(), true);
        unsetenv("VELT_GC_STRESS");
    }

    // Copies a plug-in into the library directory under `name`, which carries the version the
    // loader judges. Real copies let one plug-in be loaded several times as separate libraries,
    // which links to a single file would not. copy_file throws if the name is already taken.
    void install(const std::string& name, const std::string& plugin = "without-nothing") const
    {
        std::filesystem::copy_file(buildTree / "tests/plugins" / (plugin + ".so"), home / "lib" / name);
    }

    // Starts the runtime and shuts it down without running a program. The text is read only after
    // the shutdown, so messages from both ends are in the outcome, and the shutdown is called even
    // when the start failed.
    static Outcome start()
    {
        const CapturedOutput output;
        const bool hasStarted = initCompiler();
        shutdownCompiler();
        return {hasStarted, output.text()};
    }

    const TemporaryDirectory home;
};

TEST_F(NativeLibraries, AreTakenOnlyWithAGoodVersionAndTheRequiredExports)
{
    for (const char* name : {"a 0.9.0 0.so", "b 0.10.0.0 0.SO", "x 0.8.99.99 0.so", "x 1.0 0.so", "x 0.9.0.0.1 0.so",
                             "x 1..0 0.so", "x 1.0.z 0.so", "x null 0.so", "x 1.0.0 0.so.1"})
        install(name);
    // loadNames may be missing: c is initialized and asked for members and statics, and is just
    // left out of the names phase. Without either of the next two exports a plug-in is passed over
    // in silence.
    install("c 1.0.0 0.so", "without-loadNames");
    install("y 1.0.0 0.so", "without-initialize");
    install("z 1.0.0 0.so", "without-getLibInterfaceVersion");
    home.write("lib/text.so", "no library");
    home.write("lib/folder.so/file", "");

    const Outcome outcome = start();
    EXPECT_TRUE(outcome.hasSucceeded);
    // Every library finishes one phase before any library begins the next. The whole text is
    // compared, so a single word from a refused file would fail the test.
    EXPECT_EQ(outcome.output, "a.initialize b.initialize c.initialize a.names b.names "
                              "a.members b.members c.members a.statics b.statics c.statics ");
}

// The last number in the name is how often the plug-in answers that it has not finished. Nobody
// finishes in the first pass, b does in the second and a in the third, where b is no longer asked.
// A first pass without progress is therefore not fatal.
TEST_F(NativeLibraries, AreAskedAgainWhileAnyOfThemFinishes)
{
    install("a 1.0.0 2.so");
    install("b 1.0.0 1.so");
    const Outcome outcome = start();
    EXPECT_TRUE(outcome.hasSucceeded);
    EXPECT_THAT(outcome.output, HasSubstr("initialize a.names b.names a.names b.names a.names a.members"));
}

// The third call would have finished a, but it never comes: the second pass brings no progress and
// ends the start. The messages run from the innermost failure outwards.
TEST_F(NativeLibraries, FailTheStartWithAPassInWhichNoneFinishes)
{
    install("a 1.0.0 2.so");
    const Outcome outcome = start();
    EXPECT_FALSE(outcome.hasSucceeded);
    EXPECT_EQ(outcome.output, "a.initialize a.names a.names " +
                                  runtimeErrors({"ERROR DETECTED WHILE LOADING EXTERNAL LIBRARY NAMES",
                                                 "ERROR ENCOUNTERED WHILE LOADING EXTERNAL LIBRARY CLASS NAMES",
                                                 "ERROR ENCOUNTERED WHILE LOADING LIBRARY CLASS NAMES",
                                                 "ERROR ENCOUNTERED WHILE LOADING LIBRARIES"}));
}

TEST_F(NativeLibraries, MustProvideTheAppletClasses)
{
    std::filesystem::remove(home / "lib/Velt.VGX.so");
    EXPECT_EQ(start().output, runtimeErrors({"NULL APPLET CLASS POINTER ENCOUNTERED",
                                             "ERROR ENCOUNTERED WHILE INITIALIZING EXTERNAL LIBRARY CLASSES",
                                             "ERROR ENCOUNTERED WHILE LOADING LIBRARY CLASS NAMES",
                                             "ERROR ENCOUNTERED WHILE LOADING LIBRARIES"}));
    // This works only because the link was the directory's sole entry; remove throws on a
    // directory that is not empty.
    std::filesystem::remove(home / "lib");
    EXPECT_EQ(start().output,
              runtimeErrors({"UNABLE TO GET RUNTIME LIBRARY DIRECTORY", "ERROR ENCOUNTERED WHILE ENUMERATING LIBRARIES",
                             "ERROR ENCOUNTERED WHILE INITIALIZING EXTERNAL LIBRARY MODULES",
                             "ERROR ENCOUNTERED WHILE LOADING LIBRARIES"}));
}

TEST_F(NativeLibraries, ThatThrowFailTheStartAndLeaveNothingBehind)
{
    const char* program = "class A { public static void main(String[] args) { return; } }";
    install("thrower 1.0.0 0.so");
    const Outcome outcome = runSource(program);
    EXPECT_FALSE(outcome.hasSucceeded);
    EXPECT_THAT(outcome.output,
                testing::EndsWith(runtimeErrors({"THROWN AT START-UP", "ERROR ENCOUNTERED WHILE LOADING LIBRARIES"})));

    // The second run takes place in the same process, so anything the failed start had left loaded
    // or registered could upset it.
    std::filesystem::remove(home / "lib/thrower 1.0.0 0.so");
    EXPECT_TRUE(runSource(program).hasSucceeded);
}

TEST_F(NativeLibraries, ThatHandOnNullsAndIdsBeyondTheTableGetAnswersAndTheStartGoesOn)
{
    install("Careless.so", "Careless");
    const Outcome outcome = start();
    EXPECT_TRUE(outcome.hasSucceeded) << outcome.output;
    // The output is compared whole, so an error message between the answers would fail the test
    // too.
    EXPECT_EQ(outcome.output, "missing missing missing missing missing missing given ");
}

/// Runs programs with `velt`, so that a crash while the runtime shuts down is the program's status and not the end of
/// the test. The library prints what it saw when it is unloaded, last.
class LingeringLibrary : public NativeLibraries {
protected:
    LingeringLibrary() { install("Lingerer.so", "Lingerer"); }

    // Puts `main` into the body of the program's main method and runs it in a child process.
    // `litters` makes `count` objects of the given depth, and the static `kept` holds them until
    // shutdown, so that they are destroyed there and not earlier.
    ProcessResult run(const std::string& main, std::vector<std::string> environment) const
    {
        const std::filesystem::path program = home.write("Program.velt", R"(
            using Library.Lingering;
            class A {
                static Litter[] kept;
                static Litter[] litters(int count, int depth) {
                    Litter[] made = new Litter[count];
                    for (int i = 0; i < count; i += 1) made[i] = new Litter(depth);
                    return made;
                }
                public static void main(String[] args) {)" + main + "} }");
        environment.push_back("VELT_HOME=" + home.path().string());
        return runProcess({builtProgram("velt"), program.string()}, {.environment = environment});
    }
};

TEST_F(LingeringLibrary, FindsTheInterfaceClosedOnceShutdownBeginsAndLosesNothingThatItRegistered)
{
    const std::string atUnloading = ", at unloading none none none 0, refused yes\n";
    // What a litter leaves behind when it is destroyed is registered during the collections of shutdown, and is
    // collected by the next but one: the first after it takes it in, the second finds it unreachable. Ten collections
    // thus end a chain of four litters and the texts they leave, but not one of twelve.
    const std::string leaksAllowed = "ASAN_OPTIONS=detect_leaks=0";
    // A litter of depth d leaves a chain of d more, so 2000 of depth 2 make 2000 * 3 = 6000. At
    // depth 4 all 10000 are destroyed, yet other objects remain and are reported. At depth 12 five
    // generations are destroyed, 5 * 2000 = 10000, and the sixth has been made but not destroyed,
    // hence 12000. The last row makes 2 * 500 * 2 = 2000. Objects that remain would count as leaks
    // and spoil the exit status, so those rows switch leak detection off.
    const struct {
        const char* main;
        std::string output;
        std::string environment;
    } cases[] = {
        {"Litter.startMaking(); long sum = 0; for (int i = 0; i < 200000; i += 1) sum += i;", "litters 0 of 0", ""},
        {"kept = litters(2000, 0);", "litters 2000 of 2000", ""},
        {"kept = litters(2000, 2);", "litters 6000 of 6000", ""},
        {"kept = litters(2000, 4);", runtimeErrors({"FAILED TO DELETE ALL OBJECTS"}) + "litters 10000 of 10000",
         leaksAllowed},
        {"kept = litters(2000, 12);", runtimeErrors({"FAILED TO DELETE ALL OBJECTS"}) + "litters 10000 of 12000",
         leaksAllowed},
        {"kept = litters(500, 1); Litter.startMaking(); kept = litters(500, 1);", "litters 2000 of 2000", ""},
    };
    for (const auto& [main, output, environment] : cases) {
        SCOPED_TRACE(main);
        // An empty string means no extra variable, and must not be passed on as an entry. `run`
        // adds VELT_HOME itself.
        const ProcessResult result =
            run(main, environment.empty() ? std::vector<std::string>{} : std::vector{environment});
        // The status is 0 in the rows with a deletion report as well: the report does not change
        // how the program ended.
        EXPECT_EQ(result.status, 0) << result.errorOutput;
        EXPECT_EQ(result.output, output + atUnloading);
    }
}

class ProbeLibrary : public NativeLibraries {
protected:
    ProbeLibrary() { install("Probe.so", "Probe"); }

    /// `callback` is the body of the method that the library calls back.
    static Outcome run(const std::string& main, const std::string& callback = "return text;")
    {
        // The callback's parameters are fixed by this text, so each `callback` body can use
        // `small`, `text` and `large`. Unlike the lingering library's programs, these run inside
        // the test process.
        return runSource("using Library.Tests; class A { public static void main(String[] args) {" + main +
                         "} static String back(int small, String text, long large) {" + callback + "} }");
    }
};

TEST_F(ProbeLibrary, PassesArgumentsAndResultsBothWays)
{
    // The library calls back with 7, "hello" and 5000000000. The last does not fit in 32 bits, so
    // a long cut short on the way would show. A wrong ANSWER would drop the second line.
    const Outcome outcome = run(R"(
        String[] words = Probe.words();
        Stream.out.writeLine(words[0] + words[1]);
        if (Probe.ANSWER == 42) Stream.out.writeLine(Probe.call(back, Probe.greeting));)",
                                R"(
        Integer first = new Integer(small);
        Long last = new Long(large);
        return first.toString() + text + last.toString();)");
    EXPECT_TRUE(outcome.hasSucceeded);
    EXPECT_EQ(outcome.output, "made natively\n7hello5000000000\n");
}

TEST_F(ProbeLibrary, CallsAProgramThroughAnInterfaceOfItsOwn)
{
    const Outcome outcome = runSource(R"(
        using Library.Tests;
        class A : IRun, ISource {
            public Object run(Object arg) { return null; }
            public String give(short amount) { String text = Short.toString(amount); return text; }
            public static void main(String[] args) { Stream.write(Probe.draw(new A())); }
        })");
    // The negative number shows that the short keeps its sign on its way from the library to
    // `give` and back as text.
    EXPECT_EQ(outcome.output, "-3");
}

/// The example of velt/Native.h, which compares two texts.
TEST_F(ProbeLibrary, ReadsTheTextOfAStringThroughTheRuntime)
{
    // The comparison is by content: "ab" equals the joined text and differs from "a". The null
    // then stops the program, after the first two answers have been written.
    const Outcome outcome = run(R"(String joined = "a" + "b";
        Stream.write(Boolean.toString(Probe.same("ab", joined)) + Boolean.toString(Probe.same("ab", "a")));
        String none = null;
        Probe.same(none, joined);)");
    EXPECT_FALSE(outcome.hasSucceeded);
    EXPECT_THAT(outcome.output, testing::StartsWith("truefalse" + runtimeErrors({"NULL ARGUMENT"})));
}

TEST_F(ProbeLibrary, WhatItLeavesPinnedIsReportedAndHarmsNoLaterUse)
{
    EXPECT_EQ(run("Probe.pin(new A());").output, runtimeErrors({"FAILED TO DELETE ALL OBJECTS"}));
    // A second program in the same process must print its greeting and nothing about the object
    // pinned before.
    EXPECT_EQ(run("Stream.write(Probe.greeting);").output, "hello");
}

TEST_F(ProbeLibrary, FailuresAcrossTheBorderStopTheProgram)
{
    // In the fourth row `back` calls the library, which calls `back` again, so the recursion
    // through both sides must end in a stack overflow report. In the last row the exception leaves
    // the callback, and the program's own catch around the native call does not get it.
    const struct {
        const char* main;
        const char* callback;
        std::string message;
    } cases[] = {
        {"Probe.explode();", "return text;", runtimeErrors({"exploded"})},
        {"Probe.callFromOwnThread(back);", "return text;", "NO INTERPRETER THREAD"},
        {"Probe.callFromOwnThreadAndGoOn(back);", "return text;", "NO INTERPRETER THREAD"},
        {"Probe.call(back, null);", "return Probe.call(back, text);", "STACK OVERFLOW"},
        {"try { Probe.call(back, null); } catch (Exception e) { }", "throw new Exception(\"lost\"); return text;",
         runtimeErrors({"BYTECODE ERROR ENCOUNTERED", "ERROR CALLING LIBRARY METHOD", "ERROR ENCOUNTERED"})},
    };
    for (const auto& [main, callback, message] : cases) {
        // The appended write is the proof: it would run if the failure were swallowed, or caught
        // by the program's try.
        const Outcome outcome = run(std::string(main) + "Stream.out.write(\"went on\");", callback);
        EXPECT_FALSE(outcome.hasSucceeded) << main;
        EXPECT_THAT(outcome.output, HasSubstr(message));
        EXPECT_THAT(outcome.output, testing::Not(HasSubstr("went on")));
    }
}

/// A program whose plain `method` values stand for methods of any type, and which hands them to the library's natives
/// that take an `int (static)(int)`.
Outcome runWithFunctions(const std::string& main)
{
    // `twice` writes its argument before it returns, so the output records each call the library
    // makes. The other three methods differ from `int (static)(int)` in parameter and result, in
    // result only, and in being an instance method.
    return runSource("using Library.Tests; class A { public static void main(String[] args) {" + main + R"(}
        static int twice(int n) { Stream.out.write(Integer.toString(n) + " "); return 2 * n; }
        static String str(String s) { return s; }
        static String name(int n) { return "n"; }
        public int add(int n) { return n; }
    })");
}

TEST_F(ProbeLibrary, TakesAMethodOfTheParametersTypeInEveryFormOfNative)
{
    const Outcome outcome = runWithFunctions(R"(method m = twice; Box box = new Box(m);
        Stream.out.write(Integer.toString(Probe.callInt(m, 21) + box.apply(m) + (box * m)));)");
    EXPECT_TRUE(outcome.hasSucceeded) << outcome.output;
    // The constructor calls `twice` with 1, callInt with 21, apply with 7 and the operator with 6.
    // The results of the last three are added: 42 + 14 + 12 = 68.
    EXPECT_EQ(outcome.output, "1 21 7 6 68");
}

TEST_F(ProbeLibrary, RefusesAMethodOfAnotherTypeBeforeTheNativeSeesIt)
{
    const std::pair<const char*, const char*> misfits[] = {
        {"str", "private static String str( String s )"},
        {"name", "private static String name( int n )"},
        {"A.add", "public instance int add( int n )"},
    };
    // One call for each form: static method, constructor, instance method and operator. The last
    // two build their box from a text, so that the box itself succeeds and the refusal comes from
    // the call under test.
    for (const char* call :
         {"Probe.callInt(m, 1234);", "new Box(m);", "new Box(\"\").apply(m);", "new Box(\"\") * m;"}) {
        for (const auto& [method, declaration] : misfits) {
            SCOPED_TRACE(std::string(call) + " with " + method);
            const Outcome outcome =
                runWithFunctions("method m = " + std::string(method) + "; " + call + " Stream.out.write(\"went on\");");
            EXPECT_FALSE(outcome.hasSucceeded);
            // An exact match shows that neither the native nor the statement after the call wrote
            // anything.
            EXPECT_EQ(outcome.output,
                      runtimeErrors({"THE METHOD '" + std::string(declaration) + "' IS CALLED AS 'int (static)( int )'",
                                     "ERROR ENCOUNTERED"}));
        }
    }
}

TEST_F(ProbeLibrary, MayOpenTenWindowsForAnApplicationAndOneForAnApplet)
{
    const char* count = "Integer count = new Integer(Probe.windowsAllowed()); Stream.out.write(count.toString());";
    EXPECT_EQ(run(count).output, "10");

    const std::string applet = "using Library.VGX; using Library.Tests; class R : Applet {"
                               "public virtual void init() {" +
                               std::string(count) + "} }";
    // The control must be initialized before an applet is loaded. `init` writes its count while
    // createApplet runs, so only that call is captured.
    ASSERT_TRUE(initControl());
    HostComponent host{};
    const u32 classId = loadApplet(nullptr, u"R.velt", reinterpret_cast<const u8*>(applet.data()), applet.size());
    EXPECT_EQ(outputOf([&] { createApplet(classId, &host); }), "1");
    shutdownControl();
}

TEST_F(ProbeLibrary, DerivesFromStringAsAProgramDoes)
{
    const Outcome tags = run(R"(
        Tag tag = new Tag();
        tag.note = new String('n') + "ote";
        String joined = tag + "x" + tag.note;
        Stream.out.write(joined + " " + Boolean.toString(tag == "") + Boolean.toString(tag != joined));)");
    EXPECT_TRUE(tags.hasSucceeded);
    // The tag's own text is empty: joined to "x" and its note it gives "xnote", it equals "", and
    // it differs from the joined text.
    EXPECT_EQ(tags.output, "xnote truetrue");

    // Comparing and joining are tried in separate programs because the first failure ends a
    // program. Both must give the same report.
    for (const char* statements : {"Forgery forgery = new Forgery(); bool same = forgery == \"\";",
                                   "Forgery forgery = new Forgery(); String joined = \"a\" + forgery;"}) {
        const Outcome forgeries = run(statements);
        EXPECT_FALSE(forgeries.hasSucceeded);
        EXPECT_EQ(forgeries.output,
                  runtimeErrors({"NULL ARGUMENT", "ERROR CALLING LIBRARY METHOD", "ERROR ENCOUNTERED"}))
            << statements;
    }
}

TEST_F(ProbeLibrary, ObjectsSurviveACollectorThatNeverRests)
{
    // Must be set before the runtime starts in `run`; the fixture's destructor clears it.
    setenv("VELT_GC_STRESS", "1", true);
    // Each box starts with "in" + "side" as content and "hello!" as label. Each of the 50 slots is
    // replaced 20000 / 50 = 400 times by a new box that takes over both texts, while the old box
    // gets another label. If a collection freed a text still in use, or relabelling the old box
    // changed the new one, the final comparison with "insidehello!" would write "damaged".
    const Outcome outcome = run(R"(
        Box[] boxes = new Box[50];
        for (int i = 0; i < 50; i += 1) {
            boxes[i] = new Box(Probe.call(back, "in"));
            boxes[i].relabel(Probe.greeting + "!");
        }
        for (int round = 0; round < 20000; round += 1) {
            Box one = boxes[round % 50];
            Box other = new Box(one.content() + "");
            other.relabel(one.label);
            one.relabel(Probe.words()[0]);
            boxes[round % 50] = other;
        }
        for (int k = 0; k < 50; k += 1)
            if (boxes[k].content() + boxes[k].label != "insidehello!") Stream.out.write("damaged ");
        Stream.out.write("done");)",
                                "return text + \"side\";");
    EXPECT_TRUE(outcome.hasSucceeded);
    EXPECT_EQ(outcome.output, "done");
}

} // namespace
} // namespace velt::test
