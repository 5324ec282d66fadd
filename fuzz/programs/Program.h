// Makes a valid program of any bytes.
#pragma once

#include <optional>
#include <string>

namespace velt::fuzz {

struct Program {
    std::string source;
    /// Nothing for a program that runs too long.
    std::optional<std::string> output;
    /// Whether the program ends with calls of Velt.Lang whose effect is not worked out: it must then run, and print
    /// `output` before anything else.
    bool isOpenEnded = false;
};

Program generateProgram(std::string_view bytes);

} // namespace velt::fuzz
