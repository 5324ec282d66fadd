// Documents that `veltc` wrote before it followed the format to the byte: they cast a class to the ancestor that it is
// used as, and the result of a call through a method reference to the interface that the reference's type returns.
#include "support/Process.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <regex>

namespace velt::test {
namespace {

// The documents of Program.velt, as they were written then.
const std::filesystem::path earlier = std::filesystem::path(VELT_SOURCE_DIRECTORY) / "tests/classdoc/earlier";

TEST(EarlierDocuments, RunAsBefore)
{
    EXPECT_EQ(runProcess({builtProgram("velt"), earlier / "Main.class"}).output, "2hello\n");
}

TEST(EarlierDocuments, RunAsBeforeWithoutTheirLocalTypes)
{
    // Their casts say what the declared types of the locals would.
    const TemporaryDirectory stripped;
    static const std::regex localTypes(R"(<localTypes>[\s\S]*?</localTypes>)");
    for (const auto& entry : std::filesystem::directory_iterator(earlier)) {
        if (entry.path().extension() == ".class")
            stripped.write(entry.path().filename(), std::regex_replace(contentOf(entry.path()), localTypes, ""));
    }
    ASSERT_EQ(contentOf(stripped / "Main.class").find("localTypes"), std::string::npos);
    EXPECT_EQ(runProcess({builtProgram("velt"), stripped / "Main.class"}).output, "2hello\n");
}

} // namespace
} // namespace velt::test
