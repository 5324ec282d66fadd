// The graphics libraries (Xlib, GL, GLX, GLU and GLEW), each loaded when something first calls it. A program that opens
// no window never pays for them, though the libraries that offer windows are loaded at every start.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace velt::platform {

/// What a call of the graphics libraries needs and does not find.
struct MissingGraphics {
    enum class Kind {
        Library,  // It does not load, or it is some other file under the library's name.
        Function, // None of the libraries has it.
    };

    Kind kind;
    /// Such as libGLU.so.1 or glXCreateContext.
    std::string_view name;
};

/// It must not return. One that throws stops the call that needed the symbol, and a later call looks again, since a
/// descriptor may have come free or a library been installed.
using MissingGraphicsHandler = void (*)(const MissingGraphics& missing);

/// Without a handler the process ends with a message, as the dynamic loader would have ended it at start-up. A native
/// library sets one that stops only the program.
void handleMissingGraphics(MissingGraphicsHandler handler);

/// What `throwMissingGraphics` throws. Its text says what is missing, such as "can't load the graphics library
/// 'libX11.so.6'", for a host to print after its own name.
class GraphicsUnavailable : public std::runtime_error {
public:
    explicit GraphicsUnavailable(const MissingGraphics& missing);
};

/// The handler of a host that goes on without a display, or ends in its own way.
[[noreturn]] void throwMissingGraphics(const MissingGraphics& missing);

/// The address of a symbol of the graphics libraries, which are loaded as far as the first that has it. A library or
/// symbol that is missing goes to the handler.
void* graphicsSymbol(const char* name);

/// A name as a template argument.
template <std::size_t size>
struct SymbolName {
    char text[size] = {};

    constexpr SymbolName() = default;
    constexpr SymbolName(const char (&name)[size]) { std::copy_n(name, size, text); }
};

/// GLEW keeps the entry point `glName` in the variable `__glewName`.
template <std::size_t size>
constexpr SymbolName<size + 4> glewVariableName(const SymbolName<size>& entryPoint)
{
    SymbolName<size + 4> variable;
    std::copy_n("__glew", 6, variable.text);
    std::copy_n(entryPoint.text + 2, size - 2, variable.text + 6);
    return variable;
}

template <SymbolName name, class Type>
struct GraphicsFunction;

/// A function that one of the libraries exports, of the type that its header declares.
template <SymbolName name, class Result, class... Parameters>
struct GraphicsFunction<name, Result(Parameters...)> {
    static Result call(Parameters... arguments)
    {
        static const auto function = reinterpret_cast<Result (*)(Parameters...)>(graphicsSymbol(name.text));
        return function(arguments...);
    }
};

/// One of GLEW's pointers, which is null until `glewInit` has found the entry point.
template <SymbolName name, class Result, class... Parameters>
struct GraphicsFunction<name, Result (*)(Parameters...)> {
    using Pointer = Result (*)(Parameters...);

    static Pointer& variable()
    {
        static constexpr auto variableName = glewVariableName(name);
        static Pointer* const pointer = static_cast<Pointer*>(graphicsSymbol(variableName.text));
        return *pointer;
    }
};

} // namespace velt::platform

/// Calls `function` of the graphics libraries as `VELT_GRAPHICS(glClear)(mask)`, which names it once. The type comes
/// from the header, and the address from the library when the call is first made.
#define VELT_GRAPHICS(function) ::velt::platform::GraphicsFunction<#function, decltype(function)>::call
/// What gives GLEW's pointer to the entry point `function`, such as glBindBuffer.
#define VELT_GLEW(function) ::velt::platform::GraphicsFunction<#function, decltype(function)>::variable
