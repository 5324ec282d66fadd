// Text with bytes that are not UTF-8, as a user may hand it to a running program, and what the program gets of it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velt::test {

struct ReplacedBytes {
    std::string bytes;
    /// As the program writes it again: UTF-8 with U+FFFD in place of each sequence that was not UTF-8.
    std::string written;
};

/// Truncated sequences, overlong forms, encoded surrogates, code points beyond U+10FFFF and stray bytes, each at the
/// start, in the middle and at the end of a text, and text that is valid, characters beyond U+FFFF among it. None holds
/// a byte below 0x20, so each can be typed as a line and passed as an argument.
inline std::vector<ReplacedBytes> replacedBytes()
{
    const std::string replacement = "\uFFFD";
    const std::string clef = "\U0001D11E";
    const std::pair<std::string, int> faults[] = {
        {"\xE2\x82", 1},         {"\xF0\x9F\x98", 1}, {"\xC0\xAF", 2}, {"\xE0\x80\xAF", 3}, {"\xED\xA0\x80", 3},
        {"\xF4\x90\x80\x80", 4}, {"\xF5", 1},         {"\x80", 1},     {"\xE9", 1},         {"\xFF\xFE", 2},
    };
    std::vector<ReplacedBytes> cases = {
        {"caf\u00E9 \u20AC " + clef + " " + replacement, "caf\u00E9 \u20AC " + clef + " " + replacement},
        {"caf\xE9 ok", "caf" + replacement + " ok"},
    };
    for (const auto& [bytes, count] : faults) {
        std::string replaced;
        for (int i = 0; i < count; ++i)
            replaced += replacement;
        cases.push_back({bytes + "c" + clef, replaced + "c" + clef});
        cases.push_back({"b" + bytes + "c", "b" + replaced + "c"});
        cases.push_back({clef + "b" + bytes, clef + "b" + replaced});
    }
    return cases;
}

} // namespace velt::test
