// The keys of an integral switch map, which are read as every other number of a document is.
#include "classdoc/SwitchMapElements.h"
#include "classdoc/XMLDocument.h"
#include "classdoc/XMLSourceChars.h"
#include "model/VSwitchMap.h"
#include "support/CapturedOutput.h"
#include "velt/Text.h"

#include <gmock/gmock.h>

#include <limits>

namespace velt::test {
namespace {

struct Key {
    std::string_view text;
    /// None when the key is refused.
    std::optional<u64> value;
};

/// Reads the one map of a method element whose only case has the key.
std::pair<bool, VSwitchMaps> readKey(std::string_view key)
{
    XMLSourceChars text;
    text.assign(fromUtf8("<method><switchMaps><switchMapIntegral end=\"0\"><case key=\"" + std::string(key) +
                         "\" jmp=\"4\"/></switchMapIntegral></switchMaps></method>"));
    const std::unique_ptr<XMLDocument> document = text.parse();
    VSwitchMaps maps;
    const bool isRead = document && readSwitchMaps(*document->root(), maps);
    return {isRead, std::move(maps)};
}

TEST(SwitchMapKeys, AreHexadecimalDigitsOfAtMost64Bits)
{
    constexpr u64 largest = std::numeric_limits<u64>::max();
    const Key keys[] = {
        {"0", 0},
        {"1f", 0x1f},
        {"1F", 0x1f},
        {"ffffffffffffffff", largest},
        {"FfFfFfFfFfFfFfFf", largest},
        {"0000000000000000000001", 1},
        {"1g", std::nullopt},
        {"g1", std::nullopt},
        {"10000000000000000", std::nullopt},
        {"fffffffffffffffff", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x1", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"\xc3\xa9", std::nullopt},
    };
    for (const auto& [key, value] : keys) {
        std::pair<bool, VSwitchMaps> read;
        const std::string output = outputOf([&, key = key] { read = readKey(key); });
        ASSERT_EQ(read.first, value.has_value()) << key << output;
        if (!value) {
            EXPECT_EQ(output, runtimeErrors({"INVALID HEXADECIMAL STRING FOR 'KEY' ATTRIBUTE OF 'CASE' ELEMENT",
                                             "ERROR ENCOUNTERED WHILE DESERIALIZING SWITCH MAP'S CASE ELEMENTS",
                                             "ERROR ENCOUNTERED WHILE DESERIALIZING SWITCH MAP"}))
                << key;
            continue;
        }
        EXPECT_EQ(output, "") << key;
        ASSERT_EQ(read.second.size(), 1u) << key;
        const auto* map = dynamic_cast<const VSwitchMapIntegral*>(read.second.front().get());
        ASSERT_TRUE(map) << key;
        EXPECT_THAT(map->cases, testing::ElementsAre(std::pair<const u64, u32>(*value, 4))) << key;
    }
}

} // namespace
} // namespace velt::test
