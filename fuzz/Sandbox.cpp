/*
 * Takes source text or a bundle through loading, verification and a run of `main`, and reports how
 * far it came and what was printed. Both entry points share `run`, and differ only in the function
 * that brings the program in. Each run starts its own runtime and drops it before returning, while
 * the home and the native library are set up once for the process. The bundle being read is held
 * in a global, so two bundles cannot be run at the same time.
 */
#include "Sandbox.h"

#include "classdoc/ClassFiles.h"
#include "classdoc/VSerializer.h"
#include "frontend/VSourceUnit.h"
#include "model/VClassRegistry.h"
#include "platform/SharedLibrary.h"
#include "support/CapturedOutput.h"
#include "velt/Text.h"
#include "vm/Program.h"
#include "vm/host/Guarded.h"
#include "vm/host/Runtime.h"
#include "vm/host/VSchedulerApp.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <iostream>

namespace velt::fuzz {
namespace {

/// Gives the runtime a home whose only native library has no behaviour, and keeps that loaded between runs.
void setUpOnce()
{
    // A static local is initialised on the first call only, and holds the library until the
    // process exits. From then on `cerr` writes into the buffer of `cout`.
    static const platform::SharedLibrary library = [] {
        setenv("VELT_HOME", VELT_FUZZ_HOME, true);
        std::cerr.rdbuf(std::cout.rdbuf());
        return platform::SharedLibrary(VELT_FUZZ_LIBRARY);
    }();
}

std::span<const u8> bytesOf(std::string_view text)
{
    return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

bool compile(std::string_view source)
{
    VSourceUnit unit;
    return unit.sourceChars().loadUtf8(bytesOf(source)) && unit.compile();
}

/// The document in which a position of the bundle lies.
std::string_view documentAround(std::string_view bundle, std::size_t position)
{
    // In a bundle "A\n\nB", position 3 finds the separator at 1, drops three characters and leaves
    // "B". With no separator before the position the document starts the bundle, and with none
    // after it the rest is taken whole.
    const std::size_t separator = bundle.substr(0, position).rfind(documentSeparator);
    bundle.remove_prefix(separator == bundle.npos ? 0 : separator + documentSeparator.size());
    return bundle.substr(0, bundle.find(documentSeparator));
}

/// A VFileReader has no argument by which it could be told.
std::string_view currentBundle;

u8* readFromBundle(const char16_t* path, u32* size)
{
    // Only the stem counts, so the folder and the extension of the requested path make no
    // difference. The first document with that name element is the one found.
    const std::string name = std::filesystem::path(toUtf8(path)).stem();
    const std::size_t position = currentBundle.find("<name>" + name + "</name>");
    if (position == currentBundle.npos)
        return nullptr;
    const std::string_view document = documentAround(currentBundle, position);
    *size = static_cast<u32>(document.size());
    return static_cast<u8*>(std::memcpy(std::malloc(document.size()), document.data(), document.size()));
}

bool load(std::string_view bundle)
{
    // Must be set before the load, which reads the other classes through `readFromBundle`. It is
    // only a view, so the caller's text has to outlive the run.
    currentBundle = bundle;
    XMLSourceChars text;
    return text.loadUtf8(bytesOf(documentAround(bundle, 0))) && loadXmlApplication(text, u".", readFromBundle);
}

void runMain(VSchedulerApp& scheduler, TimeLimit limit)
{
    // Declared before the watchdog, so that the thread is joined before the promise goes away.
    // Setting the value wakes the thread at once; otherwise the join would wait out the whole
    // limit even for a program that ends early.
    std::promise<void> ended;
    const std::jthread watchdog([&, end = ended.get_future()] {
        if (end.wait_for(limit) == std::future_status::timeout)
            scheduler.requestStopAll();
    });
    const char16_t* const arguments[] = {u"3", u"two", nullptr};
    guarded([&] { return scheduler.run(2, arguments); });
    ended.set_value();
}

Ending bringInAndRun(bool bringIn(std::string_view), std::string_view text, TimeLimit limit)
{
    auto owned = std::make_unique<VSchedulerApp>();
    // Taken before the pointer is moved into the runtime, which owns the scheduler from then on.
    // The reference is good only while `runtime` lives.
    VSchedulerApp& scheduler = *owned;
    const std::unique_ptr<Runtime> runtime = Runtime::initRuntime(std::move(owned), 0);
    if (!runtime)
        reportFinding("the runtime does not start", VELT_FUZZ_HOME);
    if (!guarded([&] { return bringIn(text); }))
        return Ending::Refused;
    if (!guarded([] { return prepareProgram(Extent::Whole); }))
        return Ending::FailedVerification;
    runMain(scheduler, limit);
    return Ending::Ran;
}

Outcome run(bool bringIn(std::string_view), std::string_view text, TimeLimit limit)
{
    setUpOnce();
    const test::CapturedOutput output;
    const Ending ending = bringInAndRun(bringIn, text, limit);
    // The runtime is already gone here, so the text also has what was printed while it shut down.
    return {ending, output.text()};
}

std::optional<std::string> writeBundle()
{
    std::vector<LoadedClass> classes = VClassRegistry::loadedClasses();
    const auto main = std::ranges::find_if(classes, [](const LoadedClass& loaded) {
        return loaded.descriptor->asClass() && !loaded.descriptor->methodsNamed(u"main").empty();
    });
    if (main == classes.end())
        return std::nullopt;
    // The main class goes first because `load` starts the program from the first document and
    // finds the others by name.
    std::swap(classes.front(), *main);

    dropInferableLocalTypes();
    std::string bundle;
    for (const LoadedClass& loaded : classes) {
        const std::unique_ptr<VXMLDocInterface> document = createDocument(*loaded.descriptor);
        if (!document)
            return std::nullopt;
        const std::string text = toUtf8(document->serialize());
        // Trailing newlines are cut so that a document ends right at its separator. For a text of
        // nothing but newlines, `npos + 1` wraps to 0 and nothing is appended.
        bundle.append(text, 0, text.find_last_not_of('\n') + 1).append(documentSeparator);
    }
    return bundle;
}

} // namespace

Outcome runSource(std::string_view source, TimeLimit limit)
{
    return run(compile, source, limit);
}

Outcome runBundle(std::string_view bundle, TimeLimit limit)
{
    return run(load, bundle, limit);
}

std::optional<std::string> compileToBundle(std::string_view source)
{
    std::optional<std::string> bundle;
    // The result leaves through a captured variable, since `inCompiler` returns nothing. It is
    // plain text, and so stays usable after the runtime has ended.
    inCompiler([&] { bundle = guarded([&] { return compile(source) ? writeBundle() : std::nullopt; }); });
    return bundle;
}

void inCompiler(const std::function<void()>& work)
{
    setUpOnce();
    const test::CapturedOutput discarded;
    const std::unique_ptr<Runtime> runtime = Runtime::initCompiler();
    work();
}

void reportFinding(std::string_view fault, std::string_view evidence)
{
    const std::string report = std::string(evidence) + "\nFINDING: " + std::string(fault) + '\n';
    std::fputs(report.c_str(), stderr);
    std::abort();
}

} // namespace velt::fuzz
