// One call of the runtime at a time: calls at once from several threads, and calls from inside the runtime.
#include "host/plugins/EveryExport.h"
#include "model/Utilities.h"
#include "support/RuntimeTest.h"
#include "vm/host/VSchedulerBase.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <thread>

namespace velt::test {
namespace {

using testing::Each;
using testing::Eq;

const std::filesystem::path buildTree = VELT_BUILD_DIRECTORY;
// What one refused call prints. The tests count refusals by it, so it has to match the runtime's
// text exactly.
const std::string refusal = runtimeErrors({"THE RUNTIME IS ALREADY IN USE"});

std::string repeated(std::string_view text, int count)
{
    std::string joined;
    for (int i = 0; i < count; ++i)
        joined += text;
    return joined;
}

/// Takes every refusal out of the output, and gives how many there were.
int takeRefusals(std::string& output)
{
    int count = 0;
    // After an erasure the search goes on from the same position, where the rest of the text has
    // moved up. Two refusals in a row are therefore both found, and output cut apart by a refusal
    // is joined again.
    for (std::size_t at = output.find(refusal); at != output.npos; at = output.find(refusal, at), ++count)
        output.erase(at, refusal.size());
    return count;
}

/// Starts the calls on threads of their own at one moment, and gives what each of them gave.
std::vector<int> callAtOnce(const std::vector<std::function<bool()>>& calls)
{
    // Holds `int` and not `bool`: the threads write neighbouring elements at the same time, and a
    // `std::vector<bool>` packs these into shared words, which would be a data race.
    std::vector<int> results(calls.size());
    // Counts one arrival per call, so no thread goes on until the last has been started. Without
    // it the first call could be over before the second begins.
    std::latch start(std::ssize(calls));
    std::vector<std::thread> threads;
    // `i` is copied, as the loop changes it while the threads run. The rest can be captured by
    // reference because the threads are joined before the function returns.
    for (std::size_t i = 0; i < calls.size(); ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            results[i] = calls[i]();
        });
    for (std::thread& thread : threads)
        thread.join();
    return results;
}

// For calls without arguments: the runtime refuses a null pointer even when the count is 0.
const char16_t* const noArguments[] = {nullptr};
// Whether two calls overlap is up to the scheduling, so a single round proves little. This many
// make it likely that they meet at least once.
constexpr int rounds = 400;

class Claim : public testing::Test {
protected:
    std::u16string write(const char* name, std::string_view content) const
    {
        return directory.write(name, content).u16string();
    }

    // The order of these members matters: `folder` and `program` are initialized from `directory`,
    // so it has to be declared before them.
    const TemporaryDirectory directory;
    const std::u16string folder = directory.path().u16string();
    const std::u16string program =
        write("A.velt", R"(class A { public static void main(String[] args) { Stream.out.write("ran "); } })");
};

TEST_F(Claim, LetsOneOfTwoRunsAtOnceRun)
{
    const auto run = [&] { return runApplication(program.c_str(), 0, noArguments); };
    int refused = 0;
    // Stops at the first round that fails, which would otherwise be repeated hundreds of times in
    // the report.
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        std::vector<int> results;
        std::string output = outputOf([&] { results = callAtOnce({run, run}); });
        const int refusals = takeRefusals(output);
        const auto runs = static_cast<int>(std::ranges::count(results, true));
        // Each call either runs or prints one refusal. If they overlap the sum is 1 + 1, and if
        // one ends before the other begins it is 2 + 0.
        EXPECT_EQ(runs + refusals, 2) << "round " << round;
        // At least one has to get through, or two calls could refuse each other.
        EXPECT_GE(runs, 1) << "round " << round;
        EXPECT_EQ(output, repeated("ran ", runs)) << "round " << round;
        refused += refusals;
    }
    // Without one refusal in all the rounds the calls ran only one after the other, and the checks
    // above would have shown nothing about overlap.
    EXPECT_GT(refused, 0) << "the two calls never met";
}

// The class table is shared, so the classes of one file would be half built while the other is written.
TEST_F(Claim, LetsOneOfTwoCompilesAtOnceCompile)
{
    const std::u16string sources[] = {write("First.velt", "class First { int f() { return 1; } }"),
                                      write("Second.velt", "class Second { int g() { return 2; } }")};
    const auto compile = [&](const std::u16string& source) {
        return [&] { return compileFile(source.c_str(), folder.c_str()); };
    };
    int refused = 0;
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        // One compiler is opened for both threads, so only the calls of `compileFile` compete. It
        // is shut down after the round, and the next one begins without these classes.
        ASSERT_TRUE(initCompiler());
        std::vector<int> results;
        std::string output = outputOf([&] { results = callAtOnce({compile(sources[0]), compile(sources[1])}); });
        shutdownCompiler();
        const int refusals = takeRefusals(output);
        const auto compiles = static_cast<int>(std::ranges::count(results, true));
        EXPECT_EQ(compiles + refusals, 2) << "round " << round;
        EXPECT_GE(compiles, 1) << "round " << round;
        // The second of two that came one after the other writes the classes of both.
        const std::string first = "Created class file: " + directory.path().string() + "/First.class\n";
        const std::string second = "Created class file: " + directory.path().string() + "/Second.class\n";
        // One line means that the other call was refused. Three lines mean that both ran: the
        // earlier wrote its own class, and the later wrote both, in either order, which makes two
        // times two possibilities.
        EXPECT_THAT(output, testing::AnyOf(first, second, first + first + second, second + first + second,
                                           first + second + first, second + second + first))
            << "round " << round;
        refused += refusals;
    }
    EXPECT_GT(refused, 0) << "the two calls never met";
}

/// A use from its start to its end, which gives whether it ran whole and what it printed then.
struct Use {
    const char* name;
    std::function<bool()> run;
    std::string printed;
};

// Whatever a use does, once it has begun the other is refused at each of its calls, and the end of a use that is
// refused leaves the use to the host, which ends it here once both have come back.
TEST_F(Claim, RefusesTheCallsOfEveryOtherUseWhileOneIsUnderWay)
{
    const std::u16string source = write("Compiled.velt", "class Compiled { }");
    const std::string applet = "using Library.VGX; class Board : Applet { }";
    // The class has neither events nor output of its own, so a load that succeeds prints nothing.
    const Use uses[] = {
        {"application", [&] { return runApplication(program.c_str(), 0, noArguments); }, "ran "},
        {"compiler",
         [&] {
             // A use that can't begin ends here without a shutdown, since the runtime is then held
             // by the other use.
             if (!initCompiler())
                 return false;
             const bool isCompiled = compileFile(source.c_str(), folder.c_str());
             shutdownCompiler();
             return isCompiled;
         },
         "Created class file: " + directory.path().string() + "/Compiled.class\n"},
        {"applet",
         [&] {
             if (!initControl())
                 return false;
             const bool isLoaded =
                 loadApplet(nullptr, u"applet.velt", reinterpret_cast<const u8*>(applet.data()), applet.size()) != 0;
             shutdownControl();
             return isLoaded;
         },
         ""},
    };
    for (const Use& one : uses) {
        // Each use also meets itself, which makes nine pairs, and each pair gets 400 / 8 = 50
        // rounds.
        for (const Use& other : uses) {
            int refused = 0;
            for (int round = 0; round < rounds / 8 && !HasFailure(); ++round) {
                std::vector<int> results;
                std::string output = outputOf([&] {
                    results = callAtOnce({one.run, other.run});
                    // Either of these may have nothing left to end. Both stay inside the capture,
                    // so anything they print would show up in the check for an empty rest.
                    shutdownCompiler();
                    shutdownControl();
                });
                const int refusals = takeRefusals(output);
                // Not an equality: a use can be refused at more than one of its calls, and one
                // that gives true may have had its shutdown refused.
                EXPECT_GE(refusals, std::ranges::count(results, false)) << one.name << " and " << other.name;
                for (std::size_t i = 0; i < results.size(); ++i) {
                    const std::string& printed = (i == 0 ? one : other).printed;
                    // Only the text of a use that succeeded is taken out. Whatever a failed use
                    // printed besides refusals stays behind and fails the check below. An empty
                    // text is found at 0 and erases nothing.
                    if (const std::size_t at = output.find(printed); results[i] && at != output.npos)
                        output.erase(at, printed.size());
                }
                EXPECT_EQ(output, "") << one.name << " and " << other.name << ", round " << round;
                refused += refusals;
            }
            // After a failure the rounds were cut short, so a count of 0 would say nothing about
            // whether the uses met.
            if (!HasFailure()) {
                EXPECT_GT(refused, 0) << one.name << " and " << other.name << " never met";
            }
        }
    }
    // After the last pair the runtime has to be free again for an ordinary program.
    EXPECT_EQ(runSource("class A { public static void main(String[] args) { Stream.out.write(\"alone\"); } }").output,
              "alone");
}

std::vector<int> answers;

u8* readAndCallBack(const char16_t* fileName, u32* size)
{
    // The exports are called in the middle of a load. The file is then served as usual, so the
    // load can go on and show whether it was disturbed.
    answers.push_back(callEveryExport());
    return readDiskFile(fileName, size);
}

constexpr std::string_view board = R"(
    using Library.VGX;
    class Log { public static void note(String text) { Stream.out.write(text); } }
    class Board : Applet {
        public virtual void paint() { Log.note("paint "); }
        public virtual void close() { Log.note("close"); }
    })";

// The reader is called after a source has compiled, and for each other document of an applet.
TEST_F(Claim, RefusesEveryExportThatTheHostsReaderCalls)
{
    ASSERT_TRUE(initCompiler());
    ASSERT_TRUE(compileFile(write("Board.velt", board).c_str(), folder.c_str()));
    // The compiler has to end before the control can begin, as the runtime serves one use at a
    // time.
    shutdownCompiler();
    const std::pair<std::u16string, std::string> cases[] = {
        {u"Board.velt", std::string(board)},
        {folder + u"/Board.class", contentOf(directory / "Board.class")},
    };
    for (const auto& [fileName, content] : cases) {
        answers.clear();
        u32 classId = 0;
        ASSERT_TRUE(initControl());
        const std::string output = outputOf([&, &fileName = fileName, &content = content] {
            classId = loadApplet(readAndCallBack, fileName.c_str(), reinterpret_cast<const u8*>(content.data()),
                                 content.size());
        });
        EXPECT_THAT(answers, Each(Eq(0)));
        // 17 refusals belong to one call of the reader. The source asks it only for the closing
        // empty name, which gives 17, and the class document first for `Log.class`, which gives
        // 34.
        EXPECT_EQ(output, repeated(refusal, 17 * static_cast<int>(answers.size())));
        HostComponent host{};
        // The applet loaded during the refused calls must still be complete: it is created, paints
        // and closes.
        EXPECT_EQ(outputOf([&] {
                      createApplet(classId, &host);
                      callPaintCtl(getScheduler());
                      shutdownControl();
                  }),
                  "paint close");
    }
}

/// Gives the runtime an install directory with Velt.VGX and the library that calls the exports.
class ClaimFromALibrary : public testing::Test {
protected:
    // The environment has to name the new directory before a test first uses the runtime, so it is
    // set up here and not in the tests. Links are enough, as the libraries stay where they were
    // built.
    ClaimFromALibrary()
    {
        std::filesystem::create_directory(home / "lib");
        std::filesystem::create_symlink(buildTree / "lib/velt/lib/Velt.VGX.so", home / "lib/Velt.VGX.so");
        std::filesystem::create_symlink(buildTree / "tests/plugins/Intruder.so", home / "lib/Intruder.so");
        setenv("VELT_HOME", home.path().c_str(), true);
    }
    ~ClaimFromALibrary() override
    {
        // Points back to the build tree for later tests. The member `home` is destroyed only after
        // this body, so the variable never names a directory that is already gone.
        setenv("VELT_HOME", (buildTree / "lib/velt").c_str(), true);
        // Cleared here and not in the test that sets it, so that it is also cleared when an
        // assertion ends that test early.
        unsetenv("VELT_GC_STRESS");
    }

    const TemporaryDirectory home;
};

TEST_F(ClaimFromALibrary, RefusesEveryExportThatANativeMethodCalls)
{
    const std::string applet = R"(
        using Library.VGX;
        using Library.Embedding;
        class Board : Applet {
            void call(String event) {
                Integer answered = new Integer(Host.callEveryExport());
                Stream.out.write(event + answered.toString() + " ");
            }
            public virtual void init() { call("init"); }
            public virtual void idle() { call("idle"); }
            public virtual void close() { call("close"); }
        })";
    ASSERT_TRUE(initControl());
    const u32 classId = loadApplet(nullptr, u"applet.velt", reinterpret_cast<const u8*>(applet.data()), applet.size());
    HostComponent host{};
    // The event writes its text only once the native call is back, so the refusals come first. The
    // 0 is the answer of `callEveryExport`.
    EXPECT_EQ(outputOf([&] { EXPECT_TRUE(createApplet(classId, &host)); }), repeated(refusal, 17) + "init0 ");
    EXPECT_EQ(outputOf([&] { EXPECT_TRUE(callIdleCtl(getScheduler())); }), repeated(refusal, 17) + "idle0 ");
    EXPECT_EQ(outputOf(shutdownControl), repeated(refusal, 17) + "close0 ");

    const Outcome outcome = runSource(R"(
        using Library.Embedding;
        class A {
            static Object call(Object ignored) { return new Integer(Host.callEveryExport()); }
            public static void main(String[] args) {
                Thread thread = new Thread(call, null);
                thread.start();
                Stream.out.write(call(null).toString() + thread.getReturnValue().toString());
            }
        })");
    EXPECT_TRUE(outcome.hasSucceeded);
    std::string output = outcome.output;
    // One call comes from the main thread and one from a thread of the program, which makes 34.
    // They may mix, so the refusals are taken out and counted instead of being compared in place.
    EXPECT_EQ(takeRefusals(output), 2 * 17);
    EXPECT_EQ(output, "00");
}

// The collector runs the destructor of a native object on its own thread: during a run, and between an applet's events
// when no call of the host holds the runtime.
TEST_F(ClaimFromALibrary, RefusesEveryExportThatADestructorCalls)
{
    setenv("VELT_GC_STRESS", "1", true);
    // Has to equal the number of objects that the loops in both scripts create.
    constexpr int guests = 20;
    const Outcome outcome = runSource(R"(
        using Library.Embedding;
        class A {
            public static void main(String[] args) {
                for (int i = 0; i < 20; i += 1) { Guest guest = new Guest(); }
                Stream.out.write("ran");
            }
        })");
    EXPECT_TRUE(outcome.hasSucceeded);
    std::string output = outcome.output;
    // Each guest calls the exports once when it is destroyed, so 17 * 20 = 340 refusals mean that
    // none was left over at the end of the run. They come from another thread and may stand on
    // either side of `ran`.
    EXPECT_EQ(takeRefusals(output), 17 * guests);
    EXPECT_EQ(output, "ran");

    const std::string applet = R"(
        using Library.VGX;
        using Library.Embedding;
        class Board : Applet {
            public virtual void init() { for (int i = 0; i < 20; i += 1) { Guest guest = new Guest(); } }
            public virtual void idle() { Stream.out.write("idle "); }
            public virtual void close() { Stream.out.write("close"); }
        })";
    ASSERT_TRUE(initControl());
    const u32 classId = loadApplet(nullptr, u"applet.velt", reinterpret_cast<const u8*>(applet.data()), applet.size());
    // `RTLD_NOLOAD` gives a handle only if the library is already loaded, so this has to follow
    // the loading of the applet. It reaches the copy that the runtime uses, whose guests are the
    // ones to wait for.
    void* const intruder = dlopen((buildTree / "tests/plugins/Intruder.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(intruder, nullptr);
    const auto awaitDestroyedGuests = reinterpret_cast<int (*)(int)>(dlsym(intruder, "awaitDestroyedGuests"));
    ASSERT_NE(awaitDestroyedGuests, nullptr);
    HostComponent host{};
    EXPECT_EQ(outputOf([&] {
                  EXPECT_TRUE(createApplet(classId, &host));
                  // Waits inside the capture, after `createApplet` has returned, so that the
                  // refusals of the guests still to be destroyed are caught as well.
                  EXPECT_EQ(awaitDestroyedGuests(guests), 0);
              }),
              repeated(refusal, 17 * guests));
    // Gives back only the reference taken by `dlopen` above. The applet is still running and goes
    // on using the library.
    dlclose(intruder);
    // The calls refused between the events must not have harmed the applet, which still answers
    // its next event and closes.
    EXPECT_EQ(outputOf([&] {
                  EXPECT_TRUE(callIdleCtl(getScheduler()));
                  shutdownControl();
              }),
              "idle close");
}

// An applet's threads run on between its events, when no call of the host holds the runtime.
class ClaimFromAThreadOfTheRuntime : public RuntimeTest {};

TEST_F(ClaimFromAThreadOfTheRuntime, IsRefusedAlsoBetweenTheCallsOfTheHost)
{
    // The launched thread signals this local event, so the test has to await it before leaving the
    // scope.
    VSchedulerBase::Event end;
    int answered = -1;
    const std::string output = outputOf([&] {
        ASSERT_TRUE(currentScheduler->launch(end, [&] {
            // Written before the signal and read here only after the wait, so the two threads
            // don't touch it at once. The initial -1 tells an answer of 0 from a thread that never
            // ran.
            answered = callEveryExport();
            currentScheduler->signal(end);
        }));
        EXPECT_TRUE(currentScheduler->await(end, nullptr));
    });
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(output, repeated(refusal, 17));
}

} // namespace
} // namespace velt::test
