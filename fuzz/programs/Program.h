// Makes a valid program of any bytes.
#pragma once

#include <optional>
#include <string>

namespace velt::fuzz {

struct Program {
    std::string source;
    /// Nothing for a program that runs too long.
    std::optional<std::string> output;
};

Program generateProgram(std::string_view bytes);

} // namespace velt::fuzz
