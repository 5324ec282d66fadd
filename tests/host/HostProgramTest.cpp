// The built runtime library, and the programs `velt` and `veltc`, from outside.
#include "support/CapturedOutput.h"
#include "support/Process.h"
#include "support/ReplacedBytes.h"
#include "support/TemporaryDirectory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velt::test {
namespace {

// Starts the built programs as child processes and judges them by exit status, standard output and
// error output, after checking which symbols the shared library exports. The fixture gives each
// test a directory of its own with three small sources in it, and the programs run inside that
// directory, so commands name files by relative paths. A helper puts the path of the built program
// in place of its short name and starts it with an empty library home. Tests that need a shell, a
// time limit, another user or another home start the process directly instead.
TEST(RuntimeLibrary, ShowsOnlyItsExports)
{
    const std::string library = VELT_BUILD_DIRECTORY "/lib/libVeltRuntime.so";
    // `nm` sorts by name in the order of the locale, so the C locale keeps the order in which the
    // expected text is written.
    const ProcessResult symbols =
        runProcess({"nm", "--dynamic", "--defined-only", "--just-symbols", library}, {.environment = {"LC_ALL=C"}});
    EXPECT_EQ(symbols.output, "callIdleCtl\ncallKeyDownCtl\ncallMouseButtonDownCtl\ncallMouseButtonUpCtl\n"
                              "callMouseMoveCtl\ncallPaintCtl\ncallSizeCtl\ncompileFile\ncreateApplet\ngetScheduler\n"
                              "initCompiler\ninitControl\nloadApplet\nonFocusEventCtl\nrunApplication\n"
                              "shutdownCompiler\nshutdownControl\n");
}

class HostPrograms : public testing::Test {
protected:
    HostPrograms()
    {
        // This program needs an argument: run without one, it reads past the end of an empty array
        // and fails, which the status test relies on.
        write("écho.velt", "Stream.out.write(args[0]);");
        write("endless.velt", "while (true) Stream.out.writeLine(\"y\");");
        write("wrong.velt", "missing();");
    }

    void write(const char* name, const std::string& main) const
    {
        // The text lands inside the braces of `main`, and two closing braces follow it. A text may
        // therefore close `main` itself and leave another method open, as "... } static Object
        // nothing(Object unused) { return null;" does: the added braces then close `nothing` and
        // the class.
        directory.write(name, "class Main { public static void main(String[] args) {" + main + "} }");
    }

    /// An empty VELT_HOME leaves the runtime to find its libraries by itself.
    ProcessResult run(std::vector<std::string> command, int output = -1) const
    {
        // The command is a copy, so a caller that prints its own list after a failure still shows
        // the short name.
        command.front() = builtProgram(command.front());
        return runProcess(command, {directory.path(), {"VELT_HOME="}, output});
    }

    const TemporaryDirectory directory;
};

TEST_F(HostPrograms, TellTheOutcomeByTheirStatus)
{
    // Status 1 means that the work failed, 2 that the command line was wrong. `wrong.velt/below`
    // gives 1 because a regular file can't have a folder below it. Two sources give 2 with
    // `veltc`, while `velt` hands whatever follows the file to the program.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"velt", "--help"}, 0},
        {{"velt", "wrong.velt"}, 1},
        {{"velt", "missing.velt"}, 1},
        {{"velt", "écho.velt"}, 1},
        {{"velt"}, 2},
        {{"velt", "--unknown"}, 2},
        {{"veltc", "--help"}, 0},
        {{"veltc", "wrong.velt"}, 1},
        {{"veltc", "missing.velt"}, 1},
        {{"veltc", "écho.velt", "-o", "wrong.velt/below"}, 1},
        {{"veltc"}, 2},
        {{"veltc", "écho.velt", "-o"}, 2},
        {{"veltc", "écho.velt", "wrong.velt"}, 2},
    };
    for (const auto& [command, status] : cases) {
        const ProcessResult result = run(command);
        EXPECT_EQ(result.status, status) << testing::PrintToString(command);
        EXPECT_NE(result.output + result.errorOutput, "") << testing::PrintToString(command);
        // Comparing two truth values checks both directions: a wrong command line must show the
        // usage on the error output, and no other outcome may.
        EXPECT_EQ(result.errorOutput.starts_with("Usage: "), status == 2) << testing::PrintToString(command);
    }
}

TEST_F(HostPrograms, CompileAndRunWithUtf8NamesAndArguments)
{
    EXPECT_EQ(run({"velt", "écho.velt", "--help ✓"}).output, "--help ✓");
    EXPECT_EQ(run({"veltc", "écho.velt"}).status, 0);
    // Neither `où` nor `ça` exists yet, so `veltc` has to create both levels. The option also
    // stands before the source here.
    EXPECT_EQ(run({"veltc", "-o", "où/ça", "écho.velt"}).status, 0);
    for (const char* document : {"Main.class", "où/ça/Main.class"}) {
        // The clef lies beyond U+FFFF: four bytes in UTF-8 but two units in UTF-16, so it comes
        // back whole only if surrogate pairs survive both conversions.
        const ProcessResult result = run({"velt", document, "𝄞"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, "𝄞");
    }
}

TEST_F(HostPrograms, GiveEachUndecodableSequenceOfAnArgumentAsOneReplacement)
{
    write("each.velt", "for (uint i = 0; i < args.length; i++) Stream.out.writeLine(args[i]);");
    std::vector<std::string> command = {"velt", "each.velt"};
    std::string written;
    for (const auto& [bytes, replaced] : replacedBytes()) {
        command.push_back(bytes);
        written += replaced + '\n';
    }
    const ProcessResult result = run(command);
    EXPECT_EQ(result.output, written);
    EXPECT_EQ(result.status, 0);

    // A name that lost the byte, or that has U+FFFD in its place, would be that of another file, and both exist.
    const std::string misnamed = "\xFF\xC3\xA9"
                                 "cho.velt";
    // The literal is split because a hex escape takes in each hex digit that follows, and the `c`
    // of "cho" is one. This file prints "replaced", so opening it by mistake would show in the
    // output.
    write("\xEF\xBF\xBD\xC3\xA9"
          "cho.velt",
          "Stream.writeLine(\"replaced\");");
    const ProcessResult refused = run({"velt", misnamed, "x"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errorOutput, "velt: can't read " + misnamed + ": " + std::strerror(EILSEQ) + "\n");
}

// Without the byte, each name would be that of another file, which `veltc` would read or write in silence. Both
// files exist under the names with and without it.
TEST_F(HostPrograms, RefuseNamesThatAreNotUtf8ToCompile)
{
    const std::string source = "\xFF\xC3\xA9"
                               "cho.velt";
    const std::string folder = "ou\xFFt";
    // The source is valid under its odd name, so only the name can be the reason for a refusal.
    write(source.c_str(), "");
    std::filesystem::create_directories(directory / folder);
    std::filesystem::create_directories(directory / "out");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"veltc", source}, "veltc: can't read " + source},
        {{"veltc", source, "-o", "out"}, "veltc: can't read " + source},
        {{"veltc", "écho.velt", "-o", folder}, "veltc: can't write to " + folder},
        {{"veltc", "écho.velt", "-o", folder + "/below"}, "veltc: can't write to " + folder + "/below"},
    };
    for (const auto& [command, problem] : cases) {
        const ProcessResult result = run(command);
        EXPECT_EQ(result.status, 1) << testing::PrintToString(command);
        EXPECT_EQ(result.errorOutput, problem + ": " + std::strerror(EILSEQ) + "\n") << testing::PrintToString(command);
        for (const std::filesystem::path written :
             {"Main.class", "out/Main.class", "ou\xFFt/below", "ou\xFFt/Main.class"})
            EXPECT_FALSE(std::filesystem::exists(directory / written)) << written << testing::PrintToString(command);
    }
}

// A source file or a class document that holds a sequence that is not UTF-8 is refused and runs nothing. The place
// counts UTF-16 units.
TEST_F(HostPrograms, RefuseFilesThatAreNotUtf8)
{
    // The place is 2, 25: the tab and `Stream.out.write("` fill units 1 to 19, the clef takes 20
    // and 21, "caf" 22 to 24, and the bad byte comes at 25. Counting code points would give 24,
    // counting bytes 27.
    directory.write("latin.velt", "class Main { public static void main(String[] args) {\n"
                                  "\tStream.out.write(\"\xF0\x9D\x84\x9E"
                                  "caf\xE9\"); } }");
    const ProcessResult source = run({"velt", "latin.velt"});
    EXPECT_EQ(source.status, 1);
    EXPECT_THAT(source.output, testing::StartsWith("VELT COMPILATION ERROR: INVALID UTF-8 SEQUENCE ENCOUNTERED\n"
                                                   "LINE NUMBER: 2\r\nCHARACTER NUMBER: 25\r\n"));

    ASSERT_EQ(run({"veltc", "écho.velt", "-o", "documents"}).status, 0);
    std::string document = contentOf(directory / "documents/Main.class");
    // `insert` throws when `find` has found nothing, so the test can't go on with an undamaged
    // document.
    document.insert(document.find("</name>"), "\xC0\xAF");
    directory.write("documents/Main.class", document);
    const ProcessResult loaded = run({"velt", "documents/Main.class", "unused"});
    EXPECT_EQ(loaded.status, 1);
    EXPECT_EQ(loaded.output, runtimeErrors({"INVALID UTF-8 SEQUENCE ENCOUNTERED AT LINE 3, CHARACTER 12",
                                            "UNABLE TO PARSE THE SPECIFIED XML DOCUMENT",
                                            "ERROR ENCOUNTERED WHILE LOADING XML SOURCE CHARS",
                                            "UNABLE TO LOAD VELT XML APPLICATION"}));
}

TEST_F(HostPrograms, FailWhenTheirOutputIsLost)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    // With no reader left, a write to the other end fails or raises SIGPIPE. The expected status
    // of 1 means that the program reports the failure and isn't killed by the signal.
    close(pipeEnds[0]);
    const int fullDisk = open("/dev/full", O_WRONLY | O_CLOEXEC);
    // Both runs finish before the loop body starts. One program writes without end, the other a
    // single short text, so a loss must be noticed in either case.
    for (const ProcessResult& result :
         {run({"velt", "endless.velt"}, pipeEnds[1]), run({"velt", "écho.velt", "lost"}, fullDisk)}) {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errorOutput, "velt: can't write to the standard output\n");
    }
    close(pipeEnds[1]);
    close(fullDisk);
}

/// Beside a broken pipe, a closed descriptor and a full disk. The program would write for ever if it went on after the
/// first write that fails, so the time-out only keeps a fault from hanging the test.
TEST_F(HostPrograms, EndAtTheFirstWriteThatFails)
{
    write("pieces.velt", "while (true) Stream.write('y');");
    write("threaded.velt",
          "new Thread(Main.talk, null).start(); while (true) Thread.sleep(1); } "
          "static Object talk(Object unused) { while (true) Stream.out.writeLine(\"y\"); return null;");
    write("errors.velt", "while (true) Stream.err.writeLine(\"e\");");
    // The flag tells whether standard output is the stream that is lost. When it is the error
    // stream, the message can only be looked for in the standard output.
    const std::pair<std::string, bool> cases[] = {
        {"endless.velt > /dev/full", true}, {"endless.velt >&-", true},  {"pieces.velt > /dev/full", true},
        {"pieces.velt >&-", true},          {"threaded.velt >&-", true}, {"errors.velt 2> /dev/full", false},
    };
    for (const auto& [arguments, losesOutput] : cases) {
        // The shell receives the program's path as `$0`, which spares quoting it. `exec` and
        // `timeout` pass the program's status on, and a time-out gives 124, so it can't be taken
        // for the expected 1.
        const ProcessResult result =
            runProcess({"sh", "-c", "exec timeout 60 \"$0\" " + arguments, builtProgram("velt")},
                       {directory.path(), {"VELT_HOME="}});
        EXPECT_EQ(result.status, 1) << arguments;
        if (losesOutput)
            EXPECT_EQ(result.errorOutput, "velt: can't write to the standard output\n") << arguments;
        else
            EXPECT_THAT(result.output, testing::HasSubstr("ERROR WRITING TO THE OUTPUT STREAM")) << arguments;
    }
}

/// The loader would wait for ever on a FIFO and read a device to its end. The time-out only keeps a fault from hanging
/// the test.
TEST_F(HostPrograms, PassOverWhatIsNoRegularFileInTheLibraryFolder)
{
    namespace fs = std::filesystem;
    const TemporaryDirectory home;
    fs::create_directories(home / "lib/folder.so");
    // The real libraries are linked in as well, because the programs must still work with this
    // folder as their only home.
    for (const auto& library : fs::directory_iterator(VELT_BUILD_DIRECTORY "/lib/velt/lib"))
        fs::create_symlink(library.path(), home / "lib" / library.path().filename());
    ASSERT_EQ(mkfifo((home / "lib/fifo.so").c_str(), 0600), 0);
    fs::create_symlink(home / "lib/fifo.so", home / "lib/link to a fifo.so");
    fs::create_symlink(home / "lib/folder.so", home / "lib/link to a folder.so");
    fs::create_symlink(home / "missing", home / "lib/dangling.so");
    fs::create_symlink("/dev/zero", home / "lib/zero.so");

    const auto runWithHome = [&](std::vector<std::string> command) {
        command.front() = builtProgram(command.front());
        // The program's path is already in place, so `timeout` can go in front of it. KILL ends
        // even a process that is stuck while opening a file.
        command.insert(command.begin(), {"timeout", "--signal=KILL", "30"});
        return runProcess(command, {directory.path(), {"VELT_HOME=" + home.path().string()}});
    };
    EXPECT_EQ(runWithHome({"veltc", "écho.velt"}).status, 0);
    for (const char* file : {"écho.velt", "Main.class"}) {
        const ProcessResult result = runWithHome({"velt", file, "ran"});
        EXPECT_EQ(result.status, 0) << file;
        EXPECT_EQ(result.output, "ran") << file;
    }
}

/// Root may start any number of threads, so the program runs as a user of its own, who has no other process. The limit
/// on processes is raised one at a time, since a build with the sanitizers starts threads of its own: first the
/// collector's thread is refused, then the program's, and then the program runs.
TEST_F(HostPrograms, NameTheThreadThatTheSystemRefuses)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only root can run the program as a user who has no other process.";
    write("threads.velt", "Stream.writeLine(\"main\"); new Thread(Main.nothing, null).start(); } "
                          "static Object nothing(Object unused) { return null;");
    std::filesystem::permissions(directory.path(),
                                 std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    const std::string refused = "THE SYSTEM REFUSED A NEW THREAD: RESOURCE TEMPORARILY UNAVAILABLE";
    // The ends stand in the order in which a growing limit reaches them, so an index here also
    // measures progress. "main" is printed before the thread starts and so appears from the second
    // end on.
    const std::string ends[] = {
        runtimeErrors({refused, "FAILED TO START THE COLLECTOR THREAD", "FAILED TO START THE SCHEDULER"}),
        "main\n" +
            runtimeErrors({refused, "FAILED TO START THREAD", "ERROR CALLING LIBRARY METHOD", "ERROR ENCOUNTERED"}),
        "main\n",
    };
    std::size_t reached = 0;
    std::vector<bool> seen(std::size(ends));
    for (int limit = 1; limit <= 16 && !seen.back(); ++limit) {
        const ProcessResult result =
            runProcess({"setpriv", "--reuid=53711", "--regid=53711", "--clear-groups", "bash", "-c",
                        "ulimit -u " + std::to_string(limit) + " && exec \"$0\" threads.velt", builtProgram("velt")},
                       {directory.path(), {"VELT_HOME="}});
        const auto end = std::ranges::find(ends, result.output);
        ASSERT_NE(end, std::end(ends)) << "limit " << limit << ": " << result.output;
        // A higher limit may repeat an end but never fall back to an earlier one. If the runtime
        // starts no further threads, limits 1, 2 and 3 give indexes 0, 1 and 2.
        ASSERT_GE(static_cast<std::size_t>(end - std::begin(ends)), reached) << "limit " << limit;
        reached = end - std::begin(ends);
        seen[reached] = true;
        EXPECT_EQ(result.status, end == std::end(ends) - 1 ? 0 : 1) << "limit " << limit;
    }
    EXPECT_EQ(seen, std::vector<bool>(std::size(ends), true));
}

} // namespace
} // namespace velt::test
