// How failures reach the user: as lines of UTF-8 on the standard output, innermost first.
#pragma once

#include "velt/Basics.h"

#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velt {

/// Chooses a message's prefix. A message of any other kind is not printed.
enum class VErrorKind : u32 { Plain = 0, Tokenizer = 1, Parser = 2, Semantic = 3, Runtime = 5, ObjectBase = 6 };

/// Thrown by code too deep to return its failure. The text is `message`, not `what`.
class VRuntimeException : public std::exception {
public:
    explicit VRuntimeException(std::u16string_view text) : message(text) {}

    std::u16string message;
};

void printLine(std::u16string_view text);
void printText(std::u16string_view text);
[[gnu::format(printf, 1, 2)]] void printFormatted(const char* format, ...);
void reportMessage(std::u16string_view message, VErrorKind kind);
void reportNullArgument();

/// Prints the exception that the enclosing catch block holds as a runtime error.
void reportCurrentException() noexcept;

/// Becomes false, a null pointer or an empty optional, so that reporting and failing take one line.
struct Failure {
    template <std::same_as<bool> T>
    operator T() const
    {
        return false;
    }
    template <class T>
    operator T*() const
    {
        return nullptr;
    }
    template <class T, class Deleter>
    operator std::unique_ptr<T, Deleter>() const
    {
        return nullptr;
    }
    template <class T>
    operator std::optional<T>() const
    {
        // These would be built from this object itself, as an optional that holds a value.
        static_assert(!std::is_same_v<T, bool> && !std::is_pointer_v<T>);
        return std::nullopt;
    }
};

/// Prints a runtime error: `return runtimeError(u"...");`
Failure runtimeError(std::u16string_view message);

} // namespace velt
