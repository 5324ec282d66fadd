// The keys of an integral switch map, which are read as the other numbers of the map are.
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
    u64 value;
};

/// Reads the one map of a method element whose only case has the key.
std::pair<bool, VSwitchMaps> readKey(std::string_view key)
{
    XMLSourceChars text;
    text.assign(fromUtf8Replacing("<method><switchMaps><switchMapIntegral end=\"0\"><case key=\"" + std::string(key) +
                                  "\" jmp=\"4\"/></switchMapIntegral></switchMaps></method>"));
    const std::unique_ptr<XMLDocument> document = text.parse();
    VSwitchMaps maps;
    const bool isRead = document && readSwitchMaps(*document->root(), maps);
    return {isRead, std::move(maps)};
}

/// A key is never refused: leading white space and a "0x" go, the number ends at the first other character, and no
/// digits give 0, as for the jumps of the same element.
TEST(SwitchMapKeys, AreReadAsTheJumpsBesideThem)
{
    constexpr u64 largest = std::numeric_limits<u64>::max();
    const Key keys[] = {
        {"0", 0},
        {"1f", 0x1f},
        {"1F", 0x1f},
        {"ffffffffffffffff", largest},
        {"FfFfFfFfFfFfFfFf", largest},
        {"0000000000000000000001", 1},
        {"0x1", 1},
        {"0X1f", 0x1f},
        {" 2", 2},
        {"\t\n 0x0a", 10},
        {"10zz", 0x10},
        {"1 ", 1},
        {"1g", 1},
        {"g1", 0},
        {"", 0},
        {"0x", 0},
        {"+1", 1},
        {"-1", largest}, // Negated in 64 bits, as C's conversion does.
        {"10000000000000000", largest},
        {"fffffffffffffffff", largest},
        {"\xc3\xa9", 0},
    };
    for (const auto& [key, value] : keys) {
        std::pair<bool, VSwitchMaps> read;
        const std::string output = outputOf([&, key = key] { read = readKey(key); });
        ASSERT_TRUE(read.first) << key << output;
        EXPECT_EQ(output, "") << key;
        ASSERT_EQ(read.second.size(), 1u) << key;
        const auto* map = dynamic_cast<const VSwitchMapIntegral*>(read.second.front().get());
        ASSERT_TRUE(map) << key;
        EXPECT_THAT(map->cases, testing::ElementsAre(std::pair<const u64, u32>(value, 4))) << key;
    }
}

} // namespace
} // namespace velt::test
