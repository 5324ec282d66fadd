// What `veltc` leaves on the disk.
#include "platform/ReplaceFile.h"
#include "support/CapturedOutput.h"
#include "support/Process.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <regex>
#include <set>
#include <thread>

namespace velt::test {
namespace {

const std::filesystem::path golden = std::filesystem::path(VELT_SOURCE_DIRECTORY) / "tests/classdoc/golden";

class Writing : public testing::Test {
protected:
    /// The shell runs `setUp` first.
    ProcessResult compileGolden(const std::string& setUp = ":") const
    {
        return runProcess({"sh", "-c", setUp + R"(; "$0" "$1" -o "$2")", builtProgram("veltc"), golden / "Program.velt",
                           directory_.path()});
    }

    std::ptrdiff_t fileCount() const
    {
        return std::distance(std::filesystem::directory_iterator(directory_.path()), {});
    }

    const TemporaryDirectory directory_;
};

/// The operand of a type constant is a class id, which depends on the native libraries that are installed.
std::string withoutClassIds(const std::string& document)
{
    return std::regex_replace(document, std::regex("40[0-9a-f]{8}1a"), "40........1a");
}

TEST_F(Writing, GivesTheFormatToTheByte)
{
    std::string announcements;
    const ProcessResult result = compileGolden();
    for (const std::string name : {"Sized.class", "Box.class", "Main.class"}) {
        EXPECT_EQ(withoutClassIds(contentOf(directory_ / name)), withoutClassIds(contentOf(golden / name)));
        announcements += "Created class file: " + (directory_ / name).string() + '\n';
    }
    EXPECT_EQ(result.output, announcements);
    EXPECT_EQ(fileCount(), 3);
    EXPECT_EQ(runProcess({builtProgram("velt"), golden / "Main.class"}).output, "caught Box\n");
}

TEST_F(Writing, ThatFailsSaysSoAndKeepsTheEarlierFile)
{
    directory_.write("Box.class", "earlier");
    const ProcessResult result = compileGolden("trap '' XFSZ; ulimit -f 2"); // 1024 bytes hold only the interface.
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, testing::HasSubstr(runtimeErrors({"ERROR ENCOUNTERED WHILE SERIALIZING CLASS"})));
    EXPECT_EQ(contentOf(directory_ / "Box.class"), "earlier");
    // Nothing is put in place before every document is written, not even the interface that fitted.
    EXPECT_THAT(result.output, testing::Not(testing::HasSubstr("Created class file")));
    EXPECT_EQ(fileCount(), 1);
}

/// All documents are written before any is renamed into place, so a place that can't take its document is found after
/// the drafts, but before the first of them is renamed.
TEST_F(Writing, ThatCannotBePutInPlaceSaysSoAndLeavesEveryFileAsItWas)
{
    directory_.write("Box.class/kept", "earlier");
    directory_.write("Main.class", "earlier main");
    const ProcessResult result = compileGolden();
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output,
                testing::HasSubstr(runtimeErrors(
                    {"ERROR ENCOUNTERED WHILE WRITING '" + (directory_ / "Box.class").string() + "': IS A DIRECTORY",
                     "ERROR ENCOUNTERED WHILE SERIALIZING CLASS"})));
    EXPECT_THAT(result.output, testing::Not(testing::HasSubstr("Created class file")));
    EXPECT_EQ(contentOf(directory_ / "Box.class/kept"), "earlier");
    EXPECT_EQ(contentOf(directory_ / "Main.class"), "earlier main");
    EXPECT_FALSE(std::filesystem::exists(directory_ / "Sized.class")); // It comes before Box.
    EXPECT_EQ(fileCount(), 2);
}

/// A rename that fails when the others before it have been done, here since its draft has gone, undoes them.
TEST_F(Writing, ThatFailsPartWayPutsBackWhatWasReplaced)
{
    const std::filesystem::path earlier = directory_.write("First", "earlier first");
    const std::filesystem::path fresh = directory_ / "Second";
    const std::filesystem::path lost = directory_.write("Third", "earlier third");
    std::vector<std::filesystem::path> replaced;
    {
        platform::FileReplacement files;
        ASSERT_TRUE(files.add(earlier, "new first"));
        ASSERT_TRUE(files.add(fresh, "new second"));
        ASSERT_TRUE(files.add(lost, "lost"));
        for (const auto& entry : std::filesystem::directory_iterator(directory_.path()))
            if (contentOf(entry.path()) == "lost")
                std::filesystem::remove(entry.path());
        EXPECT_FALSE(files.replaceAll([&](const std::filesystem::path& path) { replaced.push_back(path); }));
        EXPECT_EQ(files.failure().path, lost);
        EXPECT_EQ(files.failure().reason, std::errc::no_such_file_or_directory);
    }
    EXPECT_TRUE(replaced.empty());
    EXPECT_EQ(contentOf(earlier), "earlier first");
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(contentOf(lost), "earlier third");
    EXPECT_EQ(fileCount(), 2); // No draft and no second name of an earlier file is left.
}

TEST_F(Writing, ThatSucceedsReplacesEveryFileAndLeavesNothingElse)
{
    const std::filesystem::path earlier = directory_.write("First", "earlier first");
    const std::filesystem::path fresh = directory_ / "Second";
    std::vector<std::filesystem::path> replaced;
    {
        platform::FileReplacement files;
        ASSERT_TRUE(files.add(earlier, "new first"));
        ASSERT_TRUE(files.add(fresh, "new second"));
        EXPECT_TRUE(files.replaceAll([&](const std::filesystem::path& path) { replaced.push_back(path); }));
    }
    EXPECT_THAT(replaced, testing::ElementsAre(earlier, fresh));
    EXPECT_EQ(contentOf(earlier), "new first");
    EXPECT_EQ(contentOf(fresh), "new second");
    EXPECT_EQ(fileCount(), 2);
}

/// Sixty classes, each of whose documents holds the version.
std::filesystem::path writeProgram(const TemporaryDirectory& folder, int version)
{
    std::string program;
    for (int i = 0; i < 60; ++i)
        program += "class C" + std::to_string(i) + " { public static String v() { return \"v" +
                   std::to_string(version) + "\"; } }\n";
    return folder.write("v" + std::to_string(version) + ".velt", program);
}

/// Starts `veltc`, with its output going to the file.
pid_t startCompiler(const std::filesystem::path& source, const std::filesystem::path& folder,
                    const std::filesystem::path& output)
{
    const std::string compiler = builtProgram("veltc");
    const int outputFile = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t child = fork();
    if (child == 0) {
        dup2(outputFile, STDOUT_FILENO);
        execl(compiler.c_str(), compiler.c_str(), source.c_str(), "-o", folder.c_str(), nullptr);
        _exit(127);
    }
    close(outputFile);
    return child;
}

/// The one version of all documents, 0 when they differ or anything else is in the folder.
int versionIn(const std::filesystem::path& folder)
{
    std::set<int> versions;
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string document = contentOf(entry.path());
        versions.insert(document.find("<string>v1</string>") != std::string::npos   ? 1
                        : document.find("<string>v2</string>") != std::string::npos ? 2
                                                                                    : 0);
        ++count;
    }
    return count == 60 && versions.size() == 1 ? *versions.begin() : 0;
}

/// Signals sent to `veltc` at moments spread over its run, from its start to its end: whatever it was doing, every
/// document is the earlier one or the new one, all together, and no temporary file remains. A write that the signal
/// interrupted says so, and `veltc` ends as the signal asks.
TEST_F(Writing, ThatASignalInterruptsLeavesTheEarlierDocumentsOrAllNew)
{
    const TemporaryDirectory sources;
    const std::filesystem::path programs[] = {writeProgram(sources, 1), writeProgram(sources, 2)};
    const std::filesystem::path output = sources / "output";
    ASSERT_EQ(runProcess({builtProgram("veltc"), programs[0], "-o", directory_.path()}).status, 0);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runProcess({builtProgram("veltc"), programs[1], "-o", directory_.path()}).status, 0);
    const auto runTime = std::chrono::steady_clock::now() - start;
    int earlier = 2;
    constexpr int rounds = 48;
    for (int round = 0; round < rounds; ++round) {
        const int version = round % 2 + 1;
        const int signal = std::array{SIGINT, SIGTERM, SIGHUP}[round % 3];
        SCOPED_TRACE(testing::Message() << "round " << round << ", signal " << signal);
        const pid_t compiler = startCompiler(programs[version - 1], directory_.path(), output);
        std::this_thread::sleep_for(runTime * round / rounds);
        kill(compiler, signal);
        int status = 0;
        waitpid(compiler, &status, 0);
        const int written = versionIn(directory_.path());
        const bool isInterrupted =
            contentOf(output).find(runtimeErrors({"THE WRITE OF THE CLASS FILES WAS INTERRUPTED"})) !=
            std::string::npos;
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(written, version);
        } else {
            EXPECT_EQ(WTERMSIG(status), signal);
            EXPECT_THAT(written, testing::AnyOf(earlier, version));
        }
        if (isInterrupted) {
            EXPECT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(written, earlier);
        }
        ASSERT_NE(written, 0) << contentOf(output);
        earlier = written;
    }
}

} // namespace
} // namespace velt::test
