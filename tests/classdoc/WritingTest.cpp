// What `veltc` leaves on the disk.
#include "platform/ReplaceFile.h"
#include "support/CapturedOutput.h"
#include "support/Process.h"

#include <gmock/gmock.h>

#include <regex>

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

} // namespace
} // namespace velt::test
