/*
 * Writes text and error messages to standard output as UTF-8. An exception goes through
 * `runtimeError` to `reportMessage`, which puts the prefix of its kind in front and prints a
 * flushed line. `printFormatted` uses C's `stdout` and the others `std::cout`, whose outputs keep
 * their order only while the two are synchronised, as they are by default.
 */
#include "velt/Diagnostics.h"

#include "velt/Text.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>

namespace velt {
namespace {

const char16_t* prefixOf(VErrorKind kind)
{
    switch (kind) {
    case VErrorKind::Plain:
        return u"";
    case VErrorKind::Tokenizer:
    case VErrorKind::Parser:
    case VErrorKind::Semantic:
        return u"VELT COMPILATION ERROR: ";
    case VErrorKind::Runtime:
        return u"\nVELT RUNTIME ERROR: ";
    case VErrorKind::ObjectBase:
        return u"\nVELT OBJECTBASE ERROR: ";
    }
    // Reached only by a value that is none of the kinds, for which `reportMessage` prints nothing.
    return nullptr;
}

void write(const std::string& bytes)
{
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

void printLine(std::u16string_view text)
{
    write(toUtf8(text) + '\n');
    std::cout.flush();
}

void printText(std::u16string_view text)
{
    write(toUtf8(text));
}

void printFormatted(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
}

void reportMessage(std::u16string_view message, VErrorKind kind)
{
    if (const char16_t* prefix = prefixOf(kind))
        printLine(concatStrings(prefix, message));
}

void reportNullArgument()
{
    runtimeError(u"NULL ARGUMENT");
}

void reportCurrentException() noexcept
{
    try {
        try {
            // Throws the exception being handled once more to sort it by type, so the caller must
            // be inside a catch block.
            throw;
        } catch (const VRuntimeException& exception) {
            runtimeError(exception.message);
        } catch (const std::bad_alloc&) {
            runtimeError(u"OUT OF MEMORY");
        } catch (const std::exception& exception) {
            runtimeError(fromUtf8Replacing(exception.what()));
        } catch (...) {
            runtimeError(u"UNKNOWN NATIVE EXCEPTION");
        }
    } catch (const std::bad_alloc&) {
        // Making the message takes memory too. When that fails, this fixed text needs no string to
        // be built.
        std::puts("\nVELT RUNTIME ERROR: OUT OF MEMORY");
    }
}

Failure runtimeError(std::u16string_view message)
{
    reportMessage(message, VErrorKind::Runtime);
    return {};
}

} // namespace velt
