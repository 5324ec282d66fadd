// Writes of class documents that a signal ends or interrupts: every document is the earlier one or the new one, all
// together, and no temporary file is left behind. Each write runs in a child process, which the signal may end.
#include "platform/ReplaceFile.h"
#include "support/RuntimeTest.h"
#include "support/TemporaryDirectory.h"
#include "velt/Text.h"
#include "vm/host/ProgramLoader.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <map>

namespace velt::test {
namespace {

using Moment = platform::FileReplacement::Moment;

constexpr int classCount = 5;

/// Five classes, whose documents hold the version, and in the second version a sixth one that is new.
std::string programOf(int version, const std::string& freshText = "")
{
    const std::string text = "\"v" + std::to_string(version) + "\"";
    std::string program;
    for (int i = 0; i < classCount; ++i)
        program += "class C" + std::to_string(i) + " { public static String v() { return " + text + "; } }\n";
    if (version == 2)
        program += "class Fresh { public static String v() { return \"" + freshText + "\"; } }\n";
    return program;
}

/// Status as a shell gives it: 128 plus the signal that ended the child.
int statusOf(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

class InterruptedWriting : public RuntimeTest {
protected:
    InterruptedWriting() : RuntimeTest(Use::Compiling)
    {
        EXPECT_EQ(write(1), 0);
        EXPECT_EQ(versionWritten(), 1);
    }

    /// Compiles the version in a child, which first runs `setUp`, and writes it into the folder with `compileFile`'s
    /// own steps. The child ends as the signal that it gets asks, or else with 0 on success and 1 on failure.
    int write(
        int version, const std::function<void()>& setUp = [] {}, const std::string& freshText = "") const
    {
        const std::filesystem::path source =
            sources_.write("v" + std::to_string(version) + ".velt", programOf(version, freshText));
        const pid_t child = fork();
        if (child == 0) {
            dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
            setUp();
            _exit(compileToClassFiles(fromUtf8Replacing(source.native()), fromUtf8Replacing(output_.path().native()))
                      ? 0
                      : 1);
        }
        return statusOf(child);
    }

    /// The version of every document in the folder, and 0 when they differ or a temporary file is there.
    int versionWritten() const
    {
        std::map<std::string, std::string> documents;
        for (const auto& entry : std::filesystem::directory_iterator(output_.path()))
            documents[entry.path().filename()] = contentOf(entry.path());
        const bool isFirst = !documents.contains("Fresh.class");
        if (documents.size() != classCount + (isFirst ? 0 : 1))
            return 0;
        const std::string text = isFirst ? "<string>v1</string>" : "<string>v2</string>";
        for (int i = 0; i < classCount; ++i)
            if (documents["C" + std::to_string(i) + ".class"].find(text) == std::string::npos)
                return 0;
        return isFirst ? 1 : 2;
    }

    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(output_.path()))
            names.push_back(entry.path().filename());
        return names;
    }

    const TemporaryDirectory output_;
    const TemporaryDirectory sources_;
};

struct Interruption {
    Moment moment;
    std::size_t index;
    /// The version in the folder afterwards.
    int version;
};

/// The six documents are written, flushed, kept aside and renamed, in the order of the classes; Fresh comes last and
/// replaces nothing.
const Interruption interruptions[] = {
    {Moment::Drafting, 0, 1},       {Moment::Drafting, 3, 1},       {Moment::Drafting, 5, 1},
    {Moment::Flushing, 0, 1},       {Moment::KeepingEarlier, 0, 1}, {Moment::KeepingEarlier, 4, 1},
    {Moment::KeepingEarlier, 5, 1}, {Moment::Renaming, 0, 1},       {Moment::Renaming, 3, 1},
    {Moment::Renaming, 5, 1},       {Moment::Renamed, 6, 1},        {Moment::Committing, 6, 2},
};

/// What the test's hook does at its moment, in the child.
struct Hook {
    static inline Interruption at;
    static inline int signal;

    static void sendAt(Moment moment, std::size_t index)
    {
        if (moment == at.moment && index == at.index)
            kill(getpid(), signal);
    }
};

void blockEndingSignals()
{
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
}

TEST_F(InterruptedWriting, LeavesEveryDocumentAsItWasOrAllNew)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const Interruption& interruption : interruptions) {
            for (const bool isVeltc : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "signal " << signal << ", moment " << static_cast<int>(interruption.moment)
                             << " of file " << interruption.index << (isVeltc ? ", held back by the host" : ""));
                const int status = write(2, [&] {
                    Hook::at = interruption;
                    Hook::signal = signal;
                    platform::FileReplacement::reach = Hook::sendAt;
                    if (isVeltc)
                        blockEndingSignals();
                });
                // Held back by the host, the signal is still waiting when the child ends.
                EXPECT_EQ(status, isVeltc ? (interruption.version == 2 ? 0 : 1) : 128 + signal);
                EXPECT_EQ(versionWritten(), interruption.version) << testing::PrintToString(folderNames());
                if (versionWritten() == 2) {
                    std::filesystem::remove(output_ / "Fresh.class");
                    ASSERT_EQ(write(1), 0);
                }
            }
        }
    }
}

/// A signal that the host handles is its own: the write goes on, and the handler runs once it is over.
TEST_F(InterruptedWriting, ByASignalThatTheHostHandlesGoesOn)
{
    const int status = write(2, [] {
        std::signal(SIGINT, [](int) { _exit(7); });
        Hook::at = {Moment::Renaming, 2, 2};
        Hook::signal = SIGINT;
        platform::FileReplacement::reach = Hook::sendAt;
    });
    EXPECT_EQ(status, 7);
    EXPECT_EQ(versionWritten(), 2);
}

/// A signal that can't be held back leaves the drafts of the write that it ended, which the next write removes. Those
/// of a process that still runs, and files of other names, stay.
TEST_F(InterruptedWriting, ByAKillLeavesDraftsThatTheNextWriteRemoves)
{
    const std::filesystem::path alive = output_.write(".velt-" + std::to_string(getpid()) + "-7.tmp", "alive");
    const std::filesystem::path otherNames[] = {output_.write(".velt-12.tmp", ""), output_.write(".velt-x-1.tmp", ""),
                                                output_.write("velt-1-1.tmp", "")};
    const int status = write(2, [] {
        Hook::at = {Moment::KeepingEarlier, 3, 1};
        Hook::signal = SIGKILL;
        platform::FileReplacement::reach = Hook::sendAt;
    });
    EXPECT_EQ(status, 128 + SIGKILL);
    const auto isDraft = [](const std::string& name) { return name.ends_with(".tmp") && name.starts_with(".velt-"); };
    EXPECT_EQ(std::ranges::count_if(folderNames(), isDraft), 3 + 6 + 3); // And six drafts, three kept files.
    EXPECT_EQ(write(2), 0);
    for (const std::filesystem::path& kept : {alive, otherNames[0], otherNames[1], otherNames[2]})
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    std::filesystem::remove(alive);
    for (const std::filesystem::path& other : otherNames)
        std::filesystem::remove(other);
    EXPECT_EQ(versionWritten(), 2) << testing::PrintToString(folderNames());
}

/// A document beyond the size limit of files fails the write, whatever the host does with SIGXFSZ, and nothing is
/// left behind. Unless the host ignores it, the signal then ends the host.
TEST_F(InterruptedWriting, BeyondTheSizeLimitLeavesNothingBehind)
{
    for (const bool isIgnored : {true, false}) {
        SCOPED_TRACE(isIgnored ? "SIGXFSZ ignored" : "SIGXFSZ at its default");
        const int status = write(
            2,
            [isIgnored] {
                const rlimit noCore{0, 0};
                setrlimit(RLIMIT_CORE, &noCore);
                const rlimit limit{4096, 4096};
                setrlimit(RLIMIT_FSIZE, &limit);
                std::signal(SIGXFSZ, isIgnored ? SIG_IGN : SIG_DFL);
            },
            std::string(5000, 'x'));
        EXPECT_EQ(status, isIgnored ? 1 : 128 + SIGXFSZ);
        EXPECT_EQ(versionWritten(), 1) << testing::PrintToString(folderNames());
    }
}

/// The copy of an earlier file where the file system has no second names. One that can't be finished goes, and the
/// reason is the system's: here the size limit, as it would be a full disk.
TEST(CopyOfAFile, ThatFailsIsRemovedAndGivesTheReason)
{
    const TemporaryDirectory folder;
    const std::filesystem::path earlier = folder.write("earlier", std::string(10000, 'e'));
    std::filesystem::permissions(earlier, std::filesystem::perms(0640));
    EXPECT_FALSE(platform::copyFile(earlier, folder / "copy"));
    EXPECT_EQ(contentOf(folder / "copy"), contentOf(earlier));
    EXPECT_EQ(std::filesystem::status(folder / "copy").permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(platform::copyFile(earlier, folder / "copy"), std::errc::file_exists);

    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::error_code error = platform::copyFile(earlier, folder / "partial");
        _exit(error == std::errc::file_too_large && !std::filesystem::exists(folder / "partial") ? 0 : 1);
    }
    EXPECT_EQ(statusOf(child), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "partial"));
}

} // namespace
} // namespace velt::test
