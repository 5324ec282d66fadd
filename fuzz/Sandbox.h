// Runs a program inside the calling process, in a runtime of its own, for a bounded time.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velt::fuzz {

enum class Ending { Refused, FailedVerification, Ran };

struct Outcome {
    Ending ending;
    /// What the program and the runtime have printed.
    std::string output;
};

using TimeLimit = std::chrono::milliseconds;

/// For a program that may well never end.
constexpr TimeLimit briefRun{20};

/// A bundle is the class documents of a program in one text, the main one first, with this between them.
constexpr std::string_view documentSeparator = "\n\n";

Outcome runSource(std::string_view source, TimeLimit limit);
Outcome runBundle(std::string_view bundle, TimeLimit limit);
/// Nothing for a program that is refused, or has no `main`.
std::optional<std::string> compileToBundle(std::string_view source);
/// Does the work in a runtime that is started only to compile, whose output is dropped.
void inCompiler(const std::function<void()>& work);

/// Ends the process as a sanitizer would, for a fault that none of them can see.
[[noreturn]] void reportFinding(std::string_view fault, std::string_view evidence);

} // namespace velt::fuzz
