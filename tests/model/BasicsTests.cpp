// Diagnostics, files, paths and the reading of numbers.

#include "model/NumberParsing.h"
#include "model/Utilities.h"
#include "platform/Paths.h"
#include "support/CapturedOutput.h"
#include "velt/Diagnostics.h"
#include "velt/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velt::test {
namespace {

using platform::pathText;

TEST(Diagnostics, TheKindChoosesThePrefixAndTheTextBecomesUtf8)
{
    // Each message is the digit of its kind, so the output shows which kinds were printed: 4 and 7
    // are missing from the expected text. The lone surrogate 0xD800 leaves nothing behind, while
    // the characters around it stay.
    const std::string output = outputOf([] {
        for (u32 kind = 0; kind < 8; ++kind)
            reportMessage(std::u16string(1, static_cast<char16_t>(u'0' + kind)), static_cast<VErrorKind>(kind));
        printLine(std::u16string(u"é😀") + char16_t{0xD800} + u"!");
    });
    EXPECT_EQ(output, "0\nVELT COMPILATION ERROR: 1\nVELT COMPILATION ERROR: 2\nVELT COMPILATION ERROR: 3\n"
                      "\nVELT RUNTIME ERROR: 5\n\nVELT OBJECTBASE ERROR: 6\né😀!\n");
}

TEST(Text, OnlyTheBrokenPartOfUtf8IsReplaced)
{
    // E9 and F0 9F are sequences broken off by the next byte, and each becomes one U+FFFD while
    // that byte is still decoded. The five bytes C0 80 ED A0 80 can start or continue nothing, so
    // each becomes its own. E2 82 is cut off by the end of the text and gives one.
    EXPECT_EQ(fromUtf8Replacing("caf\xE9\"; \xF0\x9F\xC3\xA9 \xC0\x80\xED\xA0\x80.\xE2\x82"),
              u"caf\uFFFD\"; \uFFFDé \uFFFD\uFFFD\uFFFD\uFFFD\uFFFD.\uFFFD");
}

// Each case stands at the start, in the middle and at the end of a text, and the marks show where the first
// U+FFFD of the decoded text stands for bytes that were no UTF-8.
TEST(Text, EachUndecodableSequenceIsOneReplacementWhereverItStands)
{
    struct Case {
        std::string bytes;
        std::u16string text;
        // Kept apart from the text, because a U+FFFD may also be properly encoded in the input, as
        // in the second case.
        bool isUndecodable;
    };
    const Case cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E", u"café € \U0001D11E", false},
        {"\xEF\xBF\xBD \xF4\x8F\xBF\xBF \xED\x9F\xBF \xEE\x80\x80", u"\uFFFD \U0010FFFF \uD7FF \uE000", false},
        // Cut short: what stands before the byte that shows it is one U+FFFD.
        {"\xE2\x82", u"\uFFFD", true},
        {"\xF0\x9F\x98", u"\uFFFD", true},
        {"\xF0\x9F\x98x", u"\uFFFDx", true},
        {"\xC3\xC3\xA9", u"\uFFFD\u00E9", true},
        // Overlong forms, encoded surrogates and code points beyond U+10FFFF start no sequence, so each byte is one.
        {"\xC0\x80", u"\uFFFD\uFFFD", true},
        {"\xC1\xBF", u"\uFFFD\uFFFD", true},
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", true},
        {"\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", true},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", true},
        {"\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD", true},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", true},
        {"\xF5\x80", u"\uFFFD\uFFFD", true},
        // Stray bytes.
        {"\x80", u"\uFFFD", true},
        {"\xBF\xBF", u"\uFFFD\uFFFD", true},
        {"\xE9", u"\uFFFD", true},
        {"\xFE\xFF", u"\uFFFD\uFFFD", true},
    };
    for (const auto& [bytes, text, isUndecodable] : cases) {
        // The middle context is 5 bytes long but 3 UTF-16 units, "a" and a surrogate pair. An
        // index counted in bytes would therefore be found out. The last context has nothing after
        // the case, so a sequence can also be cut off by the end.
        for (const auto& [before, after] :
             {std::pair{"", "a"}, std::pair{"a\xF0\x9D\x84\x9E", "b"}, std::pair{"ab", ""}}) {
            const DecodedUtf8 decoded = decodeUtf8(before + bytes + after);
            const std::u16string decodedBefore = decodeUtf8(before).text;
            EXPECT_EQ(decoded.text, decodedBefore + text + fromUtf8Replacing(after)) << before + bytes;
            EXPECT_EQ(decoded.firstUndecodable, isUndecodable ? std::optional(decodedBefore.size()) : std::nullopt)
                << before + bytes;
            EXPECT_EQ(fromUtf8Replacing(before + bytes + after), decoded.text);
        }
    }
}

TEST(Files, AreReadWholeOrNotAtAll)
{
    const TemporaryDirectory directory;
    // A value that none of the files has as its size, to show that a failed read leaves it alone.
    u32 size = 99;
    EXPECT_FALSE(readFile(pathText(directory / "missing"), size));
    EXPECT_FALSE(readFile(pathText(directory.path()), size));
    // This file claims a whole page, and gives a few bytes.
    EXPECT_FALSE(readFile(u"/sys/devices/system/cpu/online", size));
    EXPECT_EQ(size, 99u);

    // An empty file is a success: the buffer is not null although the size is 0.
    EXPECT_TRUE(readFile(pathText(directory.write("empty", "")), size));
    EXPECT_EQ(size, 0u);
    const MallocBuffer bytes = readFile(pathText(directory.write("größe", "abc")), size);
    ASSERT_TRUE(bytes);
    // The string is built from the size, so the test does not depend on a terminator after the
    // bytes.
    EXPECT_EQ(std::string(bytes.get(), bytes.get() + size), "abc");
}

TEST(Files, AreListedInOrderWithoutFolders)
{
    const TemporaryDirectory directory;
    // "B" (0x42) comes before "a" (0x61): the order is that of the character codes, not of a
    // dictionary.
    const std::vector files{pathText(directory.write("B", "")), pathText(directory.write("a", ""))};
    // Neither the folder nor the file in it may show up in the list.
    directory.write("folder/c", "");
    EXPECT_EQ(scanDirectory(pathText(directory.path())), files);
    // A missing directory gives no list at all, which differs from an empty one.
    EXPECT_FALSE(scanDirectory(pathText(directory / "missing")));
}

// A name that is not UTF-8 is listed with U+FFFD, so it opens no file, and never that of another file.
TEST(Files, WhoseNamesAreNotUtf8AreListedWithAReplacementAndNotRead)
{
    const TemporaryDirectory directory;
    // The literal is split because "b" is a hexadecimal digit and would otherwise belong to the
    // escape.
    directory.write("a\xFF"
                    "b",
                    "named");
    directory.write("ab", "other");
    const auto paths = scanDirectory(pathText(directory.path()));
    ASSERT_TRUE(paths);
    // "ab" comes first, since "b" sorts before the replaced byte.
    EXPECT_EQ(*paths, (std::vector{pathText(directory / "ab"), pathText(directory.path()) + u"/a\uFFFDb"}));
    u32 size = 0;
    EXPECT_FALSE(readFile(paths->back(), size));
}

TEST(Paths, AreTakenApart)
{
    // Relative paths are resolved against the working directory, so the expected texts are built
    // from it.
    const std::u16string current = pathText(std::filesystem::current_path());
    EXPECT_EQ(absoluteDirectoryOf(u"A.class"), current);
    EXPECT_EQ(absoluteDirectoryOf(u"x/y/A.class"), current + u"/x/y");
    EXPECT_EQ(absoluteDirectoryOf(u"/x/A.class"), u"/x");
    // The root keeps its slash, where other directories lose the one at the end.
    EXPECT_EQ(absoluteDirectoryOf(u"/A.class"), u"/");
    EXPECT_EQ(getFileExtension(u"a.b.velt"), u"velt");
    EXPECT_EQ(getFileExtension(u"velt"), u"");
}

TEST(Numbers, VersionsHaveThreeOrFourDecimalParts)
{
    EXPECT_EQ(parseVersion(u"1.2.3"), (Version{1, 2, 3, 0}));
    // The zero in "010" does not mean octal, and a part beyond 32 bits is held at the maximum.
    EXPECT_EQ(parseVersion(u"0.9.010.99999999999"), (Version{0, 9, 10, 0xFFFFFFFF}));
    for (const char16_t* text : {u"", u"1.2", u"1.2.3.4.5", u"1..3", u"1.2.x", u"1.2.-3"})
        EXPECT_FALSE(parseVersion(text));
}

TEST(Numbers, AreReadInTheirOwnWidth)
{
    EXPECT_EQ(parseInteger<i32>(u" +12-3", 10).value, 12);
    // The length counts the blank and the sign as well as the two digits; the second sign ends the
    // number.
    EXPECT_EQ(parseInteger<i32>(u" +12-3", 10).length, 4u);
    // A sign without a digit is no number, so nothing is consumed.
    EXPECT_EQ(parseInteger<i32>(u"-x", 10).length, 0u);
    EXPECT_FALSE(parseInteger<i32>(u"-2147483648", 10).isOutOfRange);
    EXPECT_TRUE(parseInteger<i32>(u"2147483648", 10).isOutOfRange);
    EXPECT_EQ(parseInteger<i32>(u"-2147483649", 10).value, INT32_MIN);
    EXPECT_EQ(parseInteger<i64>(u"-99999999999999999999", 10).value, INT64_MIN);
    // A negative text wraps around in an unsigned type: 2^32 - 2.
    EXPECT_EQ(parseInteger<u32>(u"-2", 10).value, UINT32_MAX - 1);
    // Here the digits alone exceed 32 bits, so the result is the maximum. Plain wrapping would
    // give the same value as for -2.
    EXPECT_EQ(parseInteger<u32>(u"-4294967298", 10).value, UINT32_MAX);
    // The dotless i is no digit and ends the number after 0xFF.
    EXPECT_EQ(parseInteger<u64>(u"fF\u0131", 16).value, 255u);

    EXPECT_EQ(parseFloating<double>(u"2.5abc").value, 2.5);
    // The largest float is about 3.4e38, so this overflows to infinity with its sign.
    EXPECT_EQ(parseFloating<float>(u"-3.4e39").value, -INFINITY);
    // Below the smallest normal double, but still representable as a subnormal.
    EXPECT_FALSE(parseFloating<double>(u"1e-310").isOutOfRange);
}

} // namespace
} // namespace velt::test
