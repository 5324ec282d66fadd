// Applications from start-up to shutdown: the entry point, the threads, and one use of the runtime after another.
#include "model/VClassRegistry.h"
#include "model/VNamespace.h"
#include "support/ReplacedBytes.h"
#include "support/RuntimeTest.h"
#include "velt/Exports.h"
#include "velt/Text.h"
#include "vm/Program.h"
#include "vm/host/VThread.h"

#include <gmock/gmock.h>

#include <functional>

namespace velt::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

TEST(Application, BeginsWithTheFirstFittingMain)
{
    // `main` has to be public, static and take an array of strings. The first three classes each
    // break one of these rules. `First` fits in spite of its `int` result, and the 3 it returns
    // does not count as failure. Its `words[0]` is the first argument, not the name of the
    // program.
    const Outcome outcome = runSource(R"(
        class Hidden { static void main(String[] args) { Stream.out.write("private"); } }
        class Instance { public void main(String[] args) { Stream.out.write("instance"); } }
        class Single { public static void main(String args) { Stream.out.write("no array"); } }
        class First { public static int main(String[] words) { Stream.out.write(words[0] + words[1]); return 3; } }
        class Second { public static void main(String[] args) { Stream.out.write("second"); } })",
                                      {u"gr\u00fc", u"n"});
    EXPECT_TRUE(outcome.hasSucceeded);
    EXPECT_EQ(outcome.output, "gr\xc3\xbcn");
}

// The host decodes them as `velt` does, so that a wrong byte neither vanishes nor stops the program.
TEST(Application, GetsEachUndecodableSequenceOfItsArgumentsAsOneReplacement)
{
    std::vector<std::u16string> texts;
    std::vector<const char16_t*> arguments;
    std::string written;
    const std::vector<ReplacedBytes> cases = replacedBytes();
    // The pointers in `arguments` lead into these strings. Without the reservation a growing
    // vector would move them, and the pointers to short texts, which are stored inside the string
    // object itself, would dangle.
    texts.reserve(cases.size());
    for (const auto& [bytes, replaced] : cases) {
        arguments.push_back(texts.emplace_back(fromUtf8Replacing(bytes)).c_str());
        // The program writes one line per argument, so a sequence that vanished or was replaced
        // twice would show in its own line.
        written += replaced + '\n';
    }
    const Outcome outcome = runSource(R"(class Main { public static void main(String[] args) {
        for (uint i = 0; i < args.length; i++) Stream.writeLine(args[i]); } })",
                                      arguments);
    EXPECT_TRUE(outcome.hasSucceeded);
    EXPECT_EQ(outcome.output, written);
}

TEST(Application, SaysWhyItCannotBegin)
{
    const TemporaryDirectory directory;
    // The capital extension is accepted: this file gets as far as the search for `main`.
    directory.write("none.VELT", "class A { }");
    // Only the last extension counts. This file is taken for a source, while `a.velt.txt` is
    // refused by its name alone, without there being such a file.
    directory.write("a.b.velt", "class A { public static void main(String[] args) { return; } }");
    const std::pair<const char*, std::string> cases[] = {
        {"a.velt.txt", runtimeErrors({"UNRECOGNISED FILENAME EXTENSION"})},
        {"missing.velt", runtimeErrors({"ERROR ENCOUNTERED WHILE LOADING VELT SOURCE FROM SPECIFIED FILENAME",
                                        "UNABLE TO LOAD VELT SOURCE CODE APPLICATION"})},
        {"missing.class", runtimeErrors({"ERROR ENCOUNTERED WHILE LOADING XML SOURCE CHARS FROM FILE",
                                         "UNABLE TO LOAD VELT XML APPLICATION"})},
        {"none.VELT", runtimeErrors({"MAIN METHOD ENTRY POINT NOT FOUND"})},
        {"a.b.velt", runtimeErrors({"\"argv\" ARGUMENTS POINTER IS NULL",
                                    "ERROR ENCOUNTERED WHILE PARSING THE COMMAND LINE ARGUMENTS"})},
    };
    for (const auto& [name, expected] : cases) {
        const std::u16string file = (directory / name).u16string();
        bool hasSucceeded = true;
        // The arguments are null in each case, but only `a.b.velt` reports it: they are looked at
        // after the file has been loaded and `main` found. A count of 0 does not excuse the null
        // pointer.
        EXPECT_EQ(outputOf([&] { hasSucceeded = runApplication(file.c_str(), 0, nullptr); }), expected);
        EXPECT_FALSE(hasSucceeded) << name;
    }
}

TEST(Application, RefusesTheNullPointersOfAHost)
{
    const TemporaryDirectory directory;
    const std::u16string source =
        directory.write("A.velt", "class A { public static void main(String[] args) { return; } }").u16string();
    // The array itself is there and its second entry is null, so the count of 2 below makes the
    // runtime meet the null, while a count of 0 would not.
    const char16_t* lostArgument[] = {u"one", nullptr};
    // A null file name of an application counts as one without a known extension. The compiler
    // refuses its null pointers without a word, so an empty output there also shows that
    // `initCompiler` was not refused.
    const std::pair<std::function<bool()>, std::string> cases[] = {
        {[&] { return runApplication(nullptr, 0, lostArgument); }, runtimeErrors({"UNRECOGNISED FILENAME EXTENSION"})},
        {[&] { return runApplication(source.c_str(), 2, lostArgument); },
         runtimeErrors(
             {"\"argv\" ARGUMENTS POINTER IS NULL", "ERROR ENCOUNTERED WHILE PARSING THE COMMAND LINE ARGUMENTS"})},
        {[&] { return initCompiler() && compileFile(nullptr, directory.path().u16string().c_str()); }, ""},
        {[&] { return initCompiler() && compileFile(source.c_str(), nullptr); }, ""},
    };
    for (const auto& [use, expected] : cases) {
        bool hasSucceeded = true;
        EXPECT_EQ(outputOf([&, &use = use] { hasSucceeded = use(); }), expected);
        EXPECT_FALSE(hasSucceeded);
        // Needed after the two compiler cases: a compiler left open would keep the runtime in use,
        // and the next `initCompiler` would be refused.
        shutdownCompiler();
    }
}

// The sanitized build sees whatever a use leaves behind.
TEST(Runtime, ServesOneUseAfterAnother)
{
    // The program prints only if `runs` was 0 at its start, so a static that survived a run would
    // silence the next one.
    const char* program = "class A { static int runs; static String kept; public static void main(String[] args) {"
                          "runs += 1; kept = \"ran \" + \"once\"; if (runs == 1) Stream.out.write(kept); } }";
    const TemporaryDirectory directory;
    const std::u16string source = directory.write("A.velt", program).u16string();
    // With several rounds each kind of use also follows the last one, so an application starts
    // after a control has ended.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(runSource(program).output, "ran once");
        // A program that fails to compile has to give the runtime back just as one that ran.
        EXPECT_FALSE(runSource("class A { public static void main(String[] args) { missing(); } }").hasSucceeded);

        ASSERT_TRUE(initCompiler());
        EXPECT_EQ(getScheduler(), nullptr);
        // The open compiler holds the runtime, so the application is refused. The compilation
        // after it shows that the refusal did not disturb the use under way.
        EXPECT_EQ(runSource(program).output, runtimeErrors({"THE RUNTIME IS ALREADY IN USE"}));
        EXPECT_TRUE(compileFile(source.c_str(), directory.path().u16string().c_str()));
        shutdownCompiler();

        ASSERT_TRUE(initControl());
        shutdownControl();
    }
}

/// Where `veltc` without `-o` writes them too.
TEST(Runtime, WritesTheDocumentsIntoTheCurrentDirectoryWhenGivenNoOther)
{
    const TemporaryDirectory directory;
    // The source lies outside the current directory, so a document in `work` was placed by the
    // current directory and not by the source.
    const std::filesystem::path source = directory.write("source/A.velt", "class EmptyFolderGoesHere { }");
    std::filesystem::create_directory(directory / "work");
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(directory / "work");
    ASSERT_TRUE(initCompiler());
    std::string output;
    const bool hasSucceeded = [&] {
        // The text is read while the capture still exists, and the capture ends with the lambda,
        // so the checks below report to the ordinary output.
        const CapturedOutput captured;
        const bool isWritten = compileFile(source.u16string().c_str(), u"");
        output = captured.text();
        return isWritten;
    }();
    shutdownCompiler();
    // The current directory belongs to the whole process, so it is put back before the checks and
    // before the temporary directory goes.
    std::filesystem::current_path(current);

    EXPECT_TRUE(hasSucceeded);
    EXPECT_EQ(output, "Created class file: ./EmptyFolderGoesHere.class\n");
    EXPECT_TRUE(std::filesystem::exists(directory / "work/EmptyFolderGoesHere.class"));
    // Before, the document went to the root of the file system, from where the test takes it away again.
    EXPECT_FALSE(std::filesystem::remove("/EmptyFolderGoesHere.class"));
}

TEST(Runtime, KeepsNothingOfAFileThatFailsToCompile)
{
    const TemporaryDirectory directory;
    // Writes each source over the last under one name. The calls share one run of the compiler, so
    // classes of a file that compiled stay known to the files after it.
    const auto compile = [&](const char* source) {
        const CapturedOutput ignored;
        return compileFile(directory.write("A.velt", source).u16string().c_str(), directory.path().u16string().c_str());
    };
    ASSERT_TRUE(initCompiler());
    EXPECT_TRUE(compile("interface I { } class Base { protected static void greet() { Stream.write('!'); } }"));
    // `A` fails at `missing`, and `Half`, which derives from it in the same file, has to go with
    // it.
    EXPECT_FALSE(compile("class A : Base, I { static int n; int f() { return missing; } } class Half : A { }"));
    EXPECT_FALSE(compile("class Half : Missing { }"));
    // Declares `A` again, now with a field `f` where the failed one had a method, and still finds
    // `Base` and `I` from the first file.
    EXPECT_TRUE(compile("class A : Base, I { int f; public static void main(String[] args) { greet(); } }"));
    shutdownCompiler();

    EXPECT_FALSE(std::filesystem::exists(directory / "Half.class"));
    // With a count of 0 the pointer to the arguments must still not be null, so it points at a
    // single null entry.
    const char16_t* noArguments = nullptr;
    EXPECT_EQ(outputOf([&] { runApplication((directory / "A.class").u16string().c_str(), 0, &noArguments); }), "!");
}

/// Runs `main` beside some methods that threads can run.
Outcome runWithThreads(const std::string& main)
{
    // The text becomes the body of `main`. `await` and `awaitOther` read the static threads when
    // they run, so a case has to assign these before it starts a thread that waits. `fail` works
    // by its null argument, on which `toString` fails.
    return runSource(R"(
        class Bare : Thread { }
        class A : IRun {
            static Thread shared;
            static Thread other;
            public virtual Object run(Object arg) { return "ran " + arg.toString(); }
            static Object echo(Object arg) { return arg; }
            static Object spin(Object arg) { while (true) { } return null; }
            // A sleep outlasts the end of `main`, and the program waits for it.
            static Object doze(Object arg) { Thread.sleep(100); return null; }
            static Object await(Object arg) { return shared.getReturnValue(); }
            static Object awaitOther(Object arg) { return other.getReturnValue(); }
            static Object breed(Object arg) { Thread next = new Thread(breed, null); next.start(); return null; }
            static Object fail(Object arg) { return arg.toString(); }
            static Thread launch(Object (static)(Object) target, Object arg) {
                Thread thread = new Thread(target, arg);
                thread.start();
                return thread;
            }
            public static void main(String[] args) {)" +
                     main + "} }");
}

TEST(Threads, HandBackTheirResults)
{
    // The result is fetched twice from the first thread, so reading it must not use it up. Each of
    // the 2000 short threads may end before or after its result is asked for, and either way the
    // string has to arrive.
    const Outcome outcome = runWithThreads(R"(
        Thread thread = new Thread(new A(), "it" + "!");
        thread.start();
        Stream.out.writeLine(thread.getReturnValue().toString() + thread.getReturnValue().toString());
        for (int i = 0; i < 2000; i += 1)
            if (launch(echo, "a" + "b").getReturnValue().toString() != "ab") Stream.out.write("lost");)");
    EXPECT_TRUE(outcome.hasSucceeded);
    EXPECT_EQ(outcome.output, "ran it!ran it!\n");
}

/// A thread that waits for another that can't end, one never started or one that waits for the first in its turn, ends
/// when the program does.
TEST(Threads, EndWithMainWhateverTheyAreDoing)
{
    // In turn: a loop without end, a sleep longer than `main`, threads that keep starting others,
    // a wait for a thread never started, one for itself, two for each other, a chain to one never
    // started, two waits for one sleeper, and a second wait for a thread that awaits itself.
    for (const char* main :
         {"launch(spin, null);", "launch(doze, null);", "launch(breed, null);",
          "shared = new Thread(echo, null); launch(await, null);", "shared = new Thread(await, null); shared.start();",
          "shared = new Thread(awaitOther, null); other = new Thread(await, null); shared.start(); other.start();",
          "other = new Thread(echo, null); shared = new Thread(awaitOther, null); shared.start(); launch(await, null);",
          "shared = launch(doze, null); launch(await, null); launch(await, null);",
          "other = new Thread(awaitOther, null); other.start(); launch(awaitOther, null);"}) {
        // The short sleep gives the threads time to get into their loops and waits before `main`
        // ends.
        const Outcome outcome = runWithThreads(std::string(main) + "Thread.sleep(20);");
        EXPECT_TRUE(outcome.hasSucceeded) << main;
        EXPECT_EQ(outcome.output, "") << main;
    }
}

/// The test's thread is the main one of a program that runs for as long as the test.
class WaitingThread : public RuntimeTest {};

TEST_F(WaitingThread, WaitsForTheEndOfTheRunAlsoWhenTheProgramStops)
{
    // The gate ends once the sleeper has begun its run, which a stop request would otherwise skip.
    ASSERT_TRUE(compile(R"(
        class Waits {
            static Thread sleeper;
            static Object idle(Object arg) { return arg; }
            static Object doze(Object gate) { ((Thread) gate).start(); Thread.sleep(100); return gate; }
            public static Object launch() {
                Thread gate = new Thread(idle, null);
                sleeper = new Thread(doze, gate);
                sleeper.start();
                gate.getReturnValue();
                return sleeper;
            }
        })"));
    // The classes have to be prepared as a program before `launch` is invoked on them from here.
    ASSERT_TRUE(prepareProgram(Extent::Whole));
    const VClass& waits = *findClassBySimpleName(u"Waits").found->asClass();
    Reference sleeper;
    ASSERT_EQ(VExecutionContext::current()->invoke(*waits.methodsNamed(u"launch")[0], nullptr, nullptr, &sleeper),
              STEP_OK);
    VThread* thread = objectAs<VThread>(sleeper.object());
    ASSERT_TRUE(thread);

    currentScheduler->requestStopAll();
    // The call has to block until the sleeper is done. Its null shows that `return gate` was never
    // reached, and `hasEnded` that the wait was not cut short by the stop.
    EXPECT_TRUE(thread->getReturnValue().isNull()); // The sleeper stops after its sleep, before it can return.
    EXPECT_TRUE(thread->hasEnded());
}

TEST(Threads, FailTheWholeProgram)
{
    // `main` is in turn waiting for the failing thread, asleep, in an endless loop, waiting for a
    // sleeper, and waiting for a thread that awaits itself. In none of these may it carry on and
    // write after the error.
    for (const char* main :
         {"launch(fail, null).getReturnValue();", "launch(fail, null); Thread.sleep(100);",
          "launch(fail, null); spin(null);", "launch(fail, null); launch(doze, null).getReturnValue();",
          "shared = new Thread(await, null); shared.start(); launch(fail, null); shared.getReturnValue();"}) {
        const Outcome outcome = runWithThreads(std::string(main) + "Stream.out.write(\"went on\");");
        EXPECT_FALSE(outcome.hasSucceeded) << main;
        EXPECT_THAT(outcome.output, EndsWith(runtimeErrors({"BYTECODE ERROR ENCOUNTERED"})));
    }
}

TEST(Threads, RefuseMisuse)
{
    // `Bare` has no constructor that passes a target, so its start fails, while a null target is
    // already refused by the constructor that `launch` calls.
    const std::pair<const char*, const char*> cases[] = {
        {"launch(echo, null).start();", "THREAD HAS ALREADY BEEN STARTED"},
        {"Thread bare = new Bare(); bare.start();", "THREAD HAS NO TARGET"},
        {"launch(null, null);", "NULL ARGUMENT"},
        {"launch(echo, null).copy();", "INVALID CALL TO THREAD COPY CONSTRUCTOR"},
    };
    for (const auto& [main, message] : cases) {
        const Outcome outcome = runWithThreads(main);
        EXPECT_FALSE(outcome.hasSucceeded) << main;
        // Searches within the output, as the message need not be the whole of it.
        EXPECT_THAT(outcome.output, HasSubstr(runtimeErrors({message})));
    }
}

} // namespace
} // namespace velt::test
