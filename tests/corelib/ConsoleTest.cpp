// The console as a user meets it: a program of its own, with a pseudo-terminal as its controlling terminal.
#include "support/CapturedOutput.h"
#include "support/Process.h"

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

TEST_F(Console, WaitingReadersDoNotKeepTheProgramFromEnding)
{
    const ProcessResult result = run(R"(
        for (int i = 0; i < 2; i++) { Thread listener = new Thread(listen, null); listener.start(); }
        Thread.sleep(50);
        Stream.write("done");)");
    EXPECT_EQ(result.output, "done");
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
