/*
 * Takes one source text through tokenizing, parsing, declaring, resolving, finishing the class
 * table and generating code, and stops at the first step that fails. Errors gather in the
 * `ErrorReports` that `compile` installs in the global compile state, and are printed once, when
 * the outcome is known. Exceptions that signal an abandoned compilation or a runtime error end
 * here as an ordinary false.
 */
#include "frontend/VSourceUnit.h"

#include "frontend/lexer/Lexer.h"
#include "frontend/syntax/Declarations.h"
#include "model/VNamespace.h"

#include <algorithm>
#include <functional>

namespace velt {
namespace {

/// Ends the list of errors with the name of the step that failed.
Failure failStep(std::u16string_view message, VErrorKind kind = VErrorKind::Semantic)
{
    // Needs the reporter that `compile` has installed. The report has no position, so `print`
    // still gives the place of an earlier error that has one.
    ErrorReports::current().reportWithoutPosition(message, kind);
    return {};
}

bool finishClassTable()
{
    VClassRegistry::addDefaultConstructors();
    VClassRegistry::layoutAttributes();
    if (!VClassRegistry::createStaticAttributeTables())
        return failStep(u"ERROR ENCOUNTERED WHILE CREATING THE STATIC ATTRIBUTE TABLES", VErrorKind::Runtime);
    if (!VClassRegistry::createVTables())
        return failStep(u"ERROR ENCOUNTERED WHILE CREATING THE V-TABLES", VErrorKind::Runtime);
    return true;
}

// Each pass goes over all declarations, so every class, member, offset and v-table exists before any body is compiled.
bool runPasses(const Declarations& syntaxElements)
{
    // `all_of` stops at the first declaration that fails, so those after it are not visited in
    // this pass.
    if (!std::ranges::all_of(syntaxElements, std::mem_fn(&VSyntaxTopLevel::declare)))
        return failStep(u"ERROR ENCOUNTERED PARSING CLASSES FROM SYNTAX ELEMENTS");
    if (!resolveAll(syntaxElements))
        return failStep(u"ERROR ENCOUNTERED PARSING INTERFACES FROM SYNTAX ELEMENTS");
    if (!finishClassTable())
        return false;
    if (!std::ranges::all_of(syntaxElements, std::mem_fn(&VSyntaxTopLevel::generateCode)))
        return failStep(u"ERROR ENCOUNTERED WHILE PARSING METHOD CODE FROM SYNTAX ELEMENTS");
    return true;
}

/// Reported before anything else, as what the text means is not known.
Failure refuseUndecodable(const VSourceChars& text, u32 offset)
{
    ErrorReports::current().reportError(u"INVALID UTF-8 SEQUENCE ENCOUNTERED", VErrorKind::Tokenizer, offset,
                                        text.lineAt(offset));
    return failStep(u"ERROR ENCOUNTERED GENERATING ELEMENTS");
}

bool compileText(const VSourceChars& text)
{
    // A file that held nothing but a byte-order mark is empty here as well, as loading removes the
    // mark.
    if (text.empty())
        return failStep(u"EMPTY SOURCE CODE FILE");
    if (const std::optional<u32> offset = text.undecodableOffset())
        return refuseUndecodable(text, *offset);
    const std::optional<VElementList> significantTokens = tokenize(text);
    if (!significantTokens)
        return failStep(u"ERROR ENCOUNTERED GENERATING ELEMENTS");
    Parser parser(*significantTokens);
    const std::optional<Declarations> syntaxElements = parseDeclarations(parser);
    if (!syntaxElements)
        return failStep(u"ERROR ENCOUNTERED GENERATING SYNTAX ELEMENTS");
    // Parsing has succeeded, so whatever is still held comes from readings that were given up.
    // Left in place, it would be printed with the errors of a later pass.
    ErrorReports::current().withdrawSince(0);
    return runPasses(*syntaxElements);
}

bool compileWithinLimits(const VSourceChars& text)
{
    try {
        return compileText(text);
    } catch (const CompilationAbandoned&) {
        // No step name is added here; `print` shows what was reported before the exception.
        return false;
    } catch (const VRuntimeException& exception) {
        // The exception's message joins the list as a semantic error, which is the default kind of
        // `failStep`.
        return failStep(exception.message);
    }
}

} // namespace

bool VSourceUnit::compile()
{
    ErrorReports reports(sourceChars_);
    // This has to come before the first report, as `ErrorReports::current()` goes through
    // `compileState`. `reports` is declared earlier and so outlives `state`, which holds a pointer
    // to it.
    const ScopedValue state(compileState, CompileState{.reporter = &reports});
    clearUsingNamespaces();
    const bool isCompiled = compileWithinLimits(sourceChars_);
    if (!isCompiled)
        reports.print();
    return isCompiled;
}

} // namespace velt
