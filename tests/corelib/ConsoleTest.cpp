// The console as a user meets it: a program of its own, with a pseudo-terminal as its controlling terminal. And what
// the end of such a program waits for.
#include "support/CapturedOutput.h"
#include "support/Process.h"
#include "support/ReplacedBytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <thread>

namespace velt::test {
namespace {

const std::string readFailure = runtimeErrors({"ERROR CALLING LIBRARY METHOD", "ERROR ENCOUNTERED"});

class Console : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(openpty(&keyboard_, &terminal_, nullptr, nullptr, nullptr), 0); }
    void TearDown() override
    {
        close(terminal_);
        close(keyboard_);
    }

    /// Whether something that was typed is still there to be read.
    bool hasUnreadInput() const
    {
        fcntl(terminal_, F_SETFL, fcntl(terminal_, F_GETFL) | O_NONBLOCK);
        char byte = 0;
        return read(terminal_, &byte, 1) == 1;
    }

    void type(std::string_view keys) const { ASSERT_EQ(write(keyboard_, keys.data(), keys.size()), std::ssize(keys)); }

    /// The leader of a new session gets the first terminal that it opens as its controlling one.
    ProcessResult run(const std::string& statements, const ProcessOptions& options = {}) const
    {
        return runWith("3<>" + std::string(ttyname(terminal_)), statements, options);
    }

    /// Runs the statements as `main`, in a session of their own and with the shell's redirections.
    ProcessResult runWith(const std::string& redirections, const std::string& statements,
                          const ProcessOptions& options = {}) const
    {
        const auto source = directory_.write("Main.velt", R"(class Main {
            static Object listen(Object arg) { Stream.write("heard " + Stream.readLine()); return null; }
            static Object nap(Object arg) { Thread.sleep(1000); return null; }
            public static void main(String[] args) {)" + statements +
                                                              "} }");
        return runProcess(
            {"setsid", "--wait", "sh", "-c", R"(exec "$0" "$1" )" + redirections, builtProgram("velt"), source},
            options);
    }

    TemporaryDirectory directory_;

private:
    int keyboard_ = -1;
    int terminal_ = -1;
};

TEST_F(Console, EveryReadTakesOneWholeLine)
{
    const std::string longLine(300, 'w');
    type("héllo \U0001F600\nxyz\n\n\n" + longLine + "\n");
    const ProcessResult result = run(R"(
        Stream.writeLine(Stream.readLine());
        Stream.writeLine(Stream.readChar());
        Stream.writeLine(Char.toString(Stream.in.readChar()));
        Stream.writeLine("[" + Stream.in.readLine() + "]");
        Stream.write(Stream.readLine());)");
    EXPECT_EQ(result.output, "héllo \U0001F600\nx\n0\n[]\n" + longLine);
    EXPECT_EQ(result.status, 0);
}

// As from a terminal set to Latin-1, or a key that was pressed by mistake: the program goes on with what was typed.
TEST_F(Console, EachUndecodableSequenceOfALineIsOneReplacement)
{
    std::string typed;
    std::string written;
    const std::vector<ReplacedBytes> cases = replacedBytes();
    for (const auto& [bytes, replaced] : cases) {
        typed += bytes + '\n';
        written += replaced + '\n';
    }
    // The first unit of the line is taken after decoding.
    typed += "\xFF"
             "abc\n\xC3\xA9x\n";
    written += "\uFFFD\n\xC3\xA9\n";
    type(typed);
    const ProcessResult result = run("for (int i = 0; i < " + std::to_string(cases.size()) +
                                     "; i++) Stream.writeLine(Stream.readLine());"
                                     "Stream.writeLine(Stream.readChar()); Stream.writeLine(Stream.in.readChar());");
    EXPECT_EQ(result.output, written);
    EXPECT_EQ(result.status, 0);
}

TEST_F(Console, ThePromptIsSeenBeforeTheAnswerIsAwaited)
{
    int screen[2];
    ASSERT_EQ(pipe2(screen, O_CLOEXEC), 0);
    std::thread user([&] {
        char prompt = 0;
        EXPECT_EQ(read(screen[0], &prompt, 1), 1);
        type({std::string{prompt, '\n'}});
    });
    const ProcessResult result =
        run("Stream.write('?'); Stream.err.write(Stream.readLine());", {.standardOutput = screen[1]});
    close(screen[1]);
    user.join();
    close(screen[0]);
    EXPECT_EQ(result.errorOutput, "?");
}

TEST_F(Console, AReadFailsAtTheEndOfInput)
{
    type("last\n\x04");
    const ProcessResult result = run("Stream.write(Stream.readLine()); Stream.readChar();");
    EXPECT_EQ(result.output, "last" + readFailure);
    EXPECT_EQ(result.status, 1);
}

TEST_F(Console, TheStandardInputIsNoSubstituteForATerminal)
{
    const ProcessResult result = runWith("<" + directory_.write("input", "line\n").string(), "Stream.readLine();");
    EXPECT_EQ(result.output, readFailure);
    EXPECT_EQ(result.status, 1);
}

// A thread that is asked to stop does so before its next instruction, so a read that has begun waits for its line.
TEST_F(Console, TheEndOfTheProgramWaitsForTheReadsThatHaveBegun)
{
    int screen[2];
    ASSERT_EQ(pipe2(screen, O_CLOEXEC), 0);
    std::string shown;
    std::thread user([&] {
        for (char c = 0; shown != "done\n" && read(screen[0], &c, 1) == 1;)
            shown += c;
        // The lines come well after `main` has returned, which is what the readers are to outlast.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        type("one\ntwo\n");
        for (char c = 0; read(screen[0], &c, 1) == 1;)
            shown += c;
    });
    const ProcessResult result = run(R"(
        for (int i = 0; i < 2; i++) { Thread listener = new Thread(listen, null); listener.start(); }
        Thread.sleep(50);
        Stream.writeLine("done");)",
                                     {.standardOutput = screen[1]});
    close(screen[1]);
    user.join();
    close(screen[0]);
    EXPECT_EQ(shown.substr(0, 5), "done\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(hasUnreadInput());
}

// The same holds for a sleep. Its end can only be seen in the time that the program takes, which is at least that of
// the sleep however slow the machine is. `main` gives the thread time to begin it, as the language has no locks to
// say when it has.
TEST_F(Console, TheEndOfTheProgramWaitsForTheSleepsThatHaveBegun)
{
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult result = run(R"(
        new Thread(nap, null).start();
        Thread.sleep(200);)");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
}

TEST_F(Console, OutputIsUtf8OnTheStreamOfTheReceiver)
{
    const ProcessResult result = run(R"(
        Stream.write('a');
        Stream.out.write(new Char('é'));
        Stream.write((char)0);
        Stream.write((char)0xD800);
        Stream.writeLine(new String((char)0));
        OutputStream twin = (OutputStream)Stream.err.copy();
        twin.writeLine("€");
        Stream.err.writeLine('b');)");
    EXPECT_EQ(result.output, std::string("a\xC3\xA9\0\n", 5));
    EXPECT_EQ(result.errorOutput, "\xE2\x82\xAC\nb\n");
}

} // namespace
} // namespace velt::test
