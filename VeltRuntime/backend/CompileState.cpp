/*
 * Passes semantic errors to the current compilation's reporter, which must be set beforehand; a
 * caller either gets a Failure to return or, on abandonment, is unwound by an exception.
 */
#include "backend/CompileState.h"

#include "platform/NativeStack.h"

namespace velt {

Failure reportSemanticError(std::u16string_view message, SourcePosition at)
{
    compileState.reporter->reportError(message, VErrorKind::Semantic, at.charIndex, at.line);
    return {};
}

void abandonCompilation(std::u16string_view message, SourcePosition at)
{
    reportSemanticError(message, at);
    throw CompilationAbandoned();
}

void checkNestingDepth(SourcePosition at)
{
    if (platform::nativeStackIsLow())
        abandonCompilation(u"NESTING IS TOO DEEP", at);
}

} // namespace velt
