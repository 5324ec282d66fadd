/*
 * Runs a private Xvfb server as a child process, and drives and inspects the windows on it through
 * one X connection. The constructor forks the server, learns its display number through a pipe,
 * connects, and then sets the environment that programs started later inherit. Queries tell how
 * things stand at the moment of the call; waitForWindow and shows repeat them through eventually,
 * since other programs draw in their own time. Input and window requests end with XSync, so the
 * server has handled them on return, though the program that owns the window may not have.
 */
#include "support/VirtualScreen.h"

#include "platform/x11/Embedding.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <ostream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace velt::test {
namespace {

using namespace std::chrono_literals;

/// For the programs on this screen, which load Mesa.
constexpr std::pair<const char*, const char*> driverSettings[] = {
    {"MESA_SHADER_CACHE_DISABLE", "true"},
    // ThreadSanitizer can't see how the driver's own drawing threads keep in step.
    {"LP_NUM_THREADS", "0"},
    {"LSAN_OPTIONS", "print_suppressions=0:suppressions='" VELT_SUPPORT_DIRECTORY "/driver-leaks.txt'"},
};

/// In the child of a fork. The server announces its display's number on the descriptor once it is ready.
[[noreturn]] void becomeServer(int announcement, const std::string& announcementText, ScreenKind kind)
{
    // Ends the server with the thread that forked it, even when a crash skips the destructor.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // pipe2 made both ends close on exec, and this one has to stay open in the server.
    fcntl(announcement, F_SETFD, 0);
    // It complains of every display number that it finds taken.
    dup2(open("/dev/null", O_WRONLY | O_CLOEXEC), STDERR_FILENO);
    const std::string screen = "1024x768x" + std::to_string(kind.depth);
    std::vector<const char*> arguments = {
        "Xvfb", "-displayfd", announcementText.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset"};
    if (!kind.hasGLX)
        arguments.insert(arguments.end(), {"-extension", "GLX"});
    arguments.push_back(nullptr);
    execvp("Xvfb", const_cast<char* const*>(arguments.data()));
    // Reached only when execvp fails. The pipe then closes unwritten, and the parent reads an
    // empty line.
    _exit(127);
}

std::string readLine(int descriptor)
{
    std::string line;
    for (char next = 0; read(descriptor, &next, 1) == 1 && next != '\n';)
        line += next;
    return line;
}

bool isShownWithTitle(Display* display, Window window, const std::string& title)
{
    XWindowAttributes attributes;
    XTextProperty name;
    if (!XGetWindowAttributes(display, window, &attributes) || !XGetWMName(display, window, &name))
        return false;
    const bool matches = title == reinterpret_cast<const char*>(name.value);
    XFree(name.value);
    return matches && attributes.map_state == IsViewable;
}

} // namespace

bool Colour::isNear(Colour other) const
{
    constexpr int tolerance = 3;
    // The signs are compared because a missing pixel, -1 in each component, would otherwise lie
    // within 3 of black.
    return std::abs(red - other.red) <= tolerance && std::abs(green - other.green) <= tolerance &&
           std::abs(blue - other.blue) <= tolerance && (red < 0) == (other.red < 0);
}

std::ostream& operator<<(std::ostream& stream, Colour colour)
{
    return stream << '(' << colour.red << ", " << colour.green << ", " << colour.blue << ')';
}

bool eventually(const std::function<bool()>& condition)
{
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        // The condition is asked first and the clock second, so it runs at least once, and once
        // more after a sleep that crosses the limit.
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

VirtualScreen::VirtualScreen(ScreenKind kind)
{
    const std::string name = ':' + startServer(kind);
    Display* opened = XOpenDisplay(name.c_str());
    if (!opened)
        throw std::runtime_error("Xvfb did not start");
    connection_ = std::make_unique<platform::DisplayConnection>(opened);
    setenv("DISPLAY", name.c_str(), 1);
    for (const auto& [variable, value] : driverSettings)
        setenv(variable, value, 1);
}

VirtualScreen::~VirtualScreen()
{
    unsetenv("DISPLAY");
    // Closed while the server still runs, since Xlib by default ends the process when it finds its
    // server gone.
    connection_.reset();
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
}

std::string VirtualScreen::startServer(ScreenKind kind)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for Xvfb");
    const std::string announcement = std::to_string(ends[1]);
    if ((server_ = fork()) == 0)
        becomeServer(ends[1], announcement, kind);
    // With this copy open, the read below would never meet the end of the pipe if the server died
    // before its announcement.
    close(ends[1]);
    std::string number = readLine(ends[0]);
    close(ends[0]);
    return number;
}

WindowId VirtualScreen::waitForWindow(const std::string& title) const
{
    WindowId window = 0;
    eventually([&] { return (window = findWindow(title)) != 0; });
    return window;
}

WindowId VirtualScreen::findWindow(const std::string& title) const
{
    for (const WindowId window : childrenOf(static_cast<WindowId>(XDefaultRootWindow(display())))) {
        if (isShownWithTitle(display(), window, title))
            return window;
    }
    return 0;
}

std::vector<WindowId> VirtualScreen::childrenOf(WindowId window) const
{
    return platform::childrenOf(*connection_, window);
}

WindowSize VirtualScreen::sizeOf(WindowId window) const
{
    return platform::sizeOfWindow(*connection_, window).value_or(WindowSize{0, 0});
}

Colour VirtualScreen::pixel(WindowId window, int x, int y) const
{
    XImage* image = XGetImage(display(), window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return {-1, -1, -1};
    // On a 24-bit screen the value is 0xRRGGBB: 0x336699 gives 51, 102 and 153.
    const auto value = static_cast<int>(XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return {value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF};
}

bool VirtualScreen::shows(WindowId window, int x, int y, Colour colour) const
{
    return eventually([&] { return pixel(window, x, y).isNear(colour); });
}

void VirtualScreen::movePointer(WindowId window, int x, int y) const
{
    XWarpPointer(display(), None, window, 0, 0, 0, 0, x, y);
    XSync(display(), False);
}

void VirtualScreen::click(unsigned button) const
{
    // The event carries no position: the button acts where the pointer is, so movePointer comes
    // first.
    for (const Bool pressed : {True, False})
        XTestFakeButtonEvent(display(), button, pressed, CurrentTime);
    XSync(display(), False);
}

void VirtualScreen::typeKey(const std::string& name) const
{
    // Finds the key that bears the symbol but presses no modifier with it, so on a usual layout
    // "A" types a small a.
    const KeyCode key = XKeysymToKeycode(display(), XStringToKeysym(name.c_str()));
    for (const Bool pressed : {True, False})
        XTestFakeKeyEvent(display(), key, pressed, CurrentTime);
    XSync(display(), False);
}

void VirtualScreen::resize(WindowId window, WindowSize size) const
{
    XResizeWindow(display(), window, size.width, size.height);
    XSync(display(), False);
}

void VirtualScreen::requestClose(WindowId window) const
{
    // Only a request: the window stays until its program acts on the message. With no event mask,
    // the server sends it to the client that created the window.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display(), "WM_DELETE_WINDOW", False));
    XSendEvent(display(), window, False, NoEventMask, &event);
    XSync(display(), False);
}

void VirtualScreen::destroyWindow(WindowId window) const
{
    XDestroyWindow(display(), window);
    XSync(display(), False);
}

} // namespace velt::test
