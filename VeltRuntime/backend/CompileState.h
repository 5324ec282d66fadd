// What the builders and the nodes know about the code being compiled, and how they report its faults.
#pragma once

#include "model/VClassRegistry.h"
#include "velt/Diagnostics.h"

#include <utility>

namespace velt {

class VLocalTable;

/// The start of a token: an offset into the source text, and its line, counted from 1.
struct SourcePosition {
    u32 charIndex = 0;
    u32 line = 1;
};

/// The compilation unit, as far as the back end knows it.
class VErrorReporter {
public:
    virtual void reportError(std::u16string_view message, VErrorKind kind, u32 charIndex, u32 line) = 0;

protected:
    ~VErrorReporter() = default;
};

/// One compilation runs at a time, and never beside a running program.
struct CompileState {
    VErrorReporter* reporter = nullptr;
    VClass* currentCompileClass = nullptr;
    VMethodBytecode* currentCompileMethod = nullptr;
    VLocalTable* currentLocalScope = nullptr;
    /// How many loop bodies and switch statements enclose what is being built.
    u32 loopDepth = 0;
    u32 switchDepth = 0;
    /// A null test accepts any operand that can be given a meaning: the first of several fitting methods is taken, and
    /// an assignable type does where an equal one is otherwise required.
    bool isInNullTest = false;
};

inline CompileState compileState;

/// Gives a variable another value until the end of the scope.
template <class T>
class ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : variable_(variable), saved_(std::exchange(variable, value))
    {
    }
    ScopedValue(const ScopedValue&) = delete;
    ~ScopedValue() { variable_ = saved_; }

private:
    T& variable_;
    T saved_;
};

Failure reportSemanticError(std::u16string_view message, SourcePosition at);

/// Ends a compilation that has met a limit, without a message from each of the many constructs around the place. The
/// error has been reported, and the compilation unit catches this.
struct CompilationAbandoned {};

[[noreturn]] void abandonCompilation(std::u16string_view message, SourcePosition at);

/// Abandons the compilation when the native stack has no room for a further level of nesting.
void checkNestingDepth(SourcePosition at);

} // namespace velt
