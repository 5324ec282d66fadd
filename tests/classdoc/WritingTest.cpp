// What `veltc` leaves on the disk.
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

/// All documents are written before any is renamed into place, so a rename that fails comes after the drafts.
TEST_F(Writing, ThatCannotBePutInPlaceSaysSoAndLeavesNoDraft)
{
    directory_.write("Box.class/kept", "earlier");
    const ProcessResult result = compileGolden();
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, testing::HasSubstr(runtimeErrors({"ERROR ENCOUNTERED WHILE SERIALIZING CLASS"})));
    EXPECT_THAT(result.output, testing::Not(testing::HasSubstr("Box.class\n")));
    EXPECT_EQ(contentOf(directory_ / "Box.class/kept"), "earlier");
    EXPECT_TRUE(std::filesystem::exists(directory_ / "Sized.class")); // It comes before Box.
    EXPECT_EQ(fileCount(), 2);
}

} // namespace
} // namespace velt::test
