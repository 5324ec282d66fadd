// velt-page: stands in for a browser that shows a page with one applet control in it.
#include "com/Registry.h"
#include "console/ConsoleProgram.h"
#include "pipe/NamedPipe.h"
#include "platform/x11/GraphicsStack.h"
#include "platform/x11/NativeWindow.h"
#include "velt-page/ControlLibrary.h"
#include "velt-page/PageSite.h"
#include "velt-page/PropertyBag.h"
#include "velt/Text.h"

#include <sys/mman.h>

namespace velt {
namespace {

namespace fs = std::filesystem;
using Kind = platform::WindowEvent::Kind;

constexpr const char* usage = R"(Usage: velt-page PAGE_URL LOCATION

Shows an applet as a web page would, until its window is closed.
PAGE_URL is the page's address: http, https or file. The page itself is not read.
LOCATION is the applet's source file (.velt) or main class document (.class), relative to the page. It must have the
page's origin or, when the page is a file, lie in the page's folder or below.
)";

// Looked up again after `registerServer`, so the library must register its control under this very
// name.
constexpr char controlProgId[] = "VeltControl.VeltCtl";
constexpr platform::WindowSize initialSize{640, 480};
constexpr std::chrono::minutes longestWait{1};

/// Unless the user names a registry, this process has one of its own in memory, and so writes nothing to any disk.
bool chooseRegistry()
{
    // A variable that is set but empty counts as unset.
    if (const char* named = std::getenv(registryVariable); named && *named)
        return true;
    // Static, so that the descriptor stays open until the process ends: the path in the
    // environment leads to the registry only that long. With descriptor 5 the variable becomes
    // `/proc/self/fd/5`, which also holds for libraries loaded into this process, but not for
    // another program, where `self` is that program.
    static const platform::Descriptor memory(memfd_create("velt-registry", MFD_CLOEXEC));
    return memory && setenv(registryVariable, ("/proc/self/fd/" + std::to_string(memory.number())).c_str(), 1) == 0;
}

/// Registers the control and the VeltApplet that came with this program, each unless the registry knows one already.
bool registerWhatIsMissing()
{
    std::error_code error;
    const fs::path programs = fs::canonical("/proc/self/exe", error).parent_path();
    // Both files are found from the program's own place: `/opt/velt/bin/velt-page` gives
    // `/opt/velt/lib/libVeltControl.so` here and `/opt/velt/bin/VeltApplet` below.
    const fs::path control = programs.parent_path() / "lib/libVeltControl.so";
    const std::string hostKey = std::string(R"(HKEY_LOCAL_MACHINE\)") + appletHostKey;
    const auto addHost = [&](Registry& keys) { keys.set(hostKey, Registry::defaultValue, programs / "VeltApplet"); };
    // The registry is loaded only after the control's registration, which may just have changed
    // it. If that registration fails, the applet host is not added either.
    return (findRegisteredClass(controlProgId) || ControlLibrary(control).registerServer()) &&
           (Registry::load().find(hostKey) || Registry::update(addHost));
}

Rect wholeOf(const platform::NativeWindow& window)
{
    return {0, 0, window.size().width, window.size().height};
}

bool activate(const ComPtr<IOleObject>& control, PageSite& site, std::string_view location)
{
    const auto parameters = makeComObject<PropertyBag>();
    parameters->Write(u"VELT", fromUtf8Replacing(location));
    const auto persistent = control.as<IPersistPropertyBag>();
    // The order counts: the control gets its site first, so that it can reach the page's services,
    // then its parameters, and is activated when it has both. The first failure stops the chain.
    return persistent && !failed(control->SetClientSite(&site)) && !failed(persistent->Load(*parameters)) &&
           !failed(control->DoVerb(IOleObject::Verb::InPlaceActivate));
}

void runUntilClosed(platform::NativeWindow& window, PageSite& site, IOleInPlaceObject& control)
{
    // One turn handles window events until none is left, lets message sources and downloads run,
    // and then sleeps. The window's descriptor joins the wait, so that an event ends it early;
    // `longestWait` only bounds a sleep in which nothing happens.
    while (true) {
        while (const std::optional<platform::WindowEvent> event = window.nextEvent()) {
            if (event->kind == Kind::Close || event->kind == Kind::Destroyed)
                return;
            if (event->kind == Kind::Size)
                control.SetObjectRects(wholeOf(window));
        }
        site.dispatch();
        site.wait(longestWait, {window.connection().descriptor()});
    }
}

/// Null, with the reason printed, when there is no display or no Xlib.
std::unique_ptr<platform::NativeWindow> openPageWindow(const std::string& location)
try {
    // Comes before the first use of the display, so that missing graphics arrive as the exception
    // that the handler of this function turns into a message.
    platform::handleMissingGraphics(platform::throwMissingGraphics);
    const auto connection = platform::DisplayConnection::open();
    const platform::WindowOptions options{.title = location, .size = initialSize};
    auto window = connection ? platform::NativeWindow::open(connection, options) : nullptr;
    if (!window)
        fail("velt-page: can't open the display");
    return window;
} catch (const platform::GraphicsUnavailable& missing) {
    fail(std::string("velt-page: ") + missing.what());
    return nullptr;
}

ExitStatus show(const Page& page, const std::string& location, const RegisteredClass& controlClass)
{
    const auto window = openPageWindow(location);
    if (!window)
        return ExitStatus::Failure;
    // Locals are destroyed in reverse order, so the library outlasts the site and the pointers to
    // the control declared after it. Moved below them, it could be unloaded while their last
    // release still has to run its code.
    const ControlLibrary library(controlClass.library);
    const auto site = makeComObject<PageSite>(page, window->id(), wholeOf(*window));
    const ComPtr<IOleObject> control = library.createControl(controlClass.id);
    const auto inPlace = control.as<IOleInPlaceObject>();
    if (!inPlace || !activate(control, *site, location))
        return fail("velt-page: can't start the control in " + controlClass.library.string());
    // The handler set in `openPageWindow` is still in place, so graphics found missing only in the
    // loop end here with a message too.
    try {
        runUntilClosed(*window, *site, *inPlace);
    } catch (const platform::GraphicsUnavailable& missing) {
        return fail(std::string("velt-page: ") + missing.what());
    }
    // Done while the site, the window object and the library all still exist.
    inPlace->InPlaceDeactivate();
    return ExitStatus::Success;
}

ExitStatus run(CommandLine arguments)
{
    // Only the first argument is checked for an option, so a location may begin with a dash.
    if (arguments.size() != 2 || isOption(arguments[0]))
        return ExitStatus::WrongUsage;
    // Judged before the registry is touched, so a wrong address registers nothing.
    const std::optional<Page> page = Page::at(arguments[0]);
    if (!page)
        return fail("velt-page: PAGE_URL must be an http, https or file URL");
    // The registry must be chosen before anything reads or writes it, and the class is looked up
    // last, when it has been registered.
    const auto control =
        chooseRegistry() && registerWhatIsMissing() ? findRegisteredClass(controlProgId) : std::nullopt;
    return control ? show(*page, arguments[1], *control) : fail("velt-page: can't register the control");
}

} // namespace
} // namespace velt

int main(int argc, char** argv)
{
    return velt::runConsoleProgram({"velt-page", velt::usage, velt::run}, argc, argv);
}
