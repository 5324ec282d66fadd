// VeltApplet: runs an applet inside the window of the control that started it.
#include "AppletWindow.h"
#include "PipeClient.h"
#include "Watchdog.h"
#include "console/ConsoleProgram.h"
#include "platform/x11/GraphicsStack.h"
#include "velt/Text.h"

#include <charconv>

namespace velt {
namespace {

constexpr const char* usage = R"(Usage: VeltApplet WINDOW LOCATION

The applet control starts this program, and hands it the applet's files over a pipe. To see an applet, use velt-page.
WINDOW is the control's window, as eight hexadecimal digits. LOCATION is the applet's code file, relative to the page.
)";

using Connection = std::shared_ptr<platform::DisplayConnection>;

/// The runtime's file reader is a plain function, which has no other way to reach the pipe.
PipeClient* pipeOfReader;

u8* readOverPipe(const char16_t* location, u32* size)
{
    PipeClient::File file = pipeOfReader->request(location);
    if (file.bytes)
        *size = file.size;
    return file.bytes.release();
}

/// The runtime asks for further class documents as the folder of the first, a slash and a name. Without a folder that
/// would be the server's root instead of the page's own folder.
std::u16string withFolder(std::string_view location)
{
    return (location.find('/') == location.npos ? u"./" : u"") + fromUtf8Replacing(location);
}

std::optional<platform::WindowId> parseHandle(std::string_view text)
{
    platform::WindowId handle = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), handle, 16);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(handle) : std::nullopt;
}

/// Gives the applet's class id, or 0. The pipe is closed afterwards, so the control never waits for a failed load.
u32 load(std::unique_ptr<PipeClient> pipe, const std::string& location)
{
    const PipeClient::File code = pipe->receive();
    if (!code.bytes) {
        fail("VeltApplet: can't download " + location);
        return 0;
    }
    pipeOfReader = pipe.get();
    return loadApplet(readOverPipe, withFolder(location).c_str(), code.bytes.get(), code.size);
}

/// False when the applet fails, or when a graphics library that its window needs is missing.
bool runInWindow(std::unique_ptr<AppletWindow>& window, const Connection& connection, platform::WindowId control,
                 VSchedulerBase* scheduler, u32 appletClass)
try {
    window = AppletWindow::open(connection, control);
    return !window || window->run(scheduler, appletClass);
} catch (const platform::GraphicsUnavailable& missing) {
    fail(std::string("VeltApplet: ") + missing.what());
    return false;
}

ExitStatus show(std::unique_ptr<PipeClient> pipe, const std::string& location, const Connection& connection,
                platform::WindowId control)
{
    if (!initControl())
        return ExitStatus::Failure;
    VSchedulerBase* scheduler = getScheduler();
    const u32 appletClass = load(std::move(pipe), location);
    // The window outlasts the shutdown, in which the applet's close event may still use it.
    std::unique_ptr<AppletWindow> window;
    const bool hasSucceeded = appletClass != 0 && runInWindow(window, connection, control, scheduler, appletClass);
    shutdownControl();
    return hasSucceeded ? ExitStatus::Success : ExitStatus::Failure;
}

ExitStatus run(CommandLine arguments)
try {
    const std::optional<platform::WindowId> control = arguments.size() == 2 ? parseHandle(arguments[0]) : std::nullopt;
    if (!control)
        return ExitStatus::WrongUsage;
    // The graphics libraries are loaded when first called, and one that is missing ends this program as a failure.
    platform::handleMissingGraphics(platform::throwMissingGraphics);
    std::string reason;
    const std::optional<Watchdog> watchdog = Watchdog::start(*control, reason);
    if (!watchdog)
        return fail("VeltApplet: can't start the watchdog: " + reason);
    // The applet's window shares the connection that is never closed, since closing it would unload the OpenGL driver
    // before the driver's own allocations are accounted for. The wait for the pipe has a connection of its own, so
    // that it never takes the window's events off the wire.
    const Connection connection = platform::DisplayConnection::shared();
    const Connection watching = platform::DisplayConnection::open();
    if (!connection || !watching)
        return fail("VeltApplet: can't open the display");
    const auto controlExists = [&] { return sizeOfWindow(*watching, *control).has_value(); };
    auto pipe = std::make_unique<PipeClient>();
    if (!pipe->connect(controlExists))
        return fail("VeltApplet: can't connect to the control");
    return show(std::move(pipe), arguments[1], connection, *control);
} catch (const platform::GraphicsUnavailable& missing) {
    // Xlib is the first that is needed, for the display, so nothing has started yet.
    return fail(std::string("VeltApplet: ") + missing.what());
}

} // namespace
} // namespace velt

int main(int argc, char** argv)
{
    return velt::runConsoleProgram({"VeltApplet", velt::usage, velt::run}, argc, argv);
}
