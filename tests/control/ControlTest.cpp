// The control in a real site, with a real server and X display, and a scripted program in the place of VeltApplet.
#include "VeltControl/CVeltCtl.h"
#include "WebServer.h"
#include "com/Registry.h"
#include "platform/VirtualMemory.h"
#include "support/CapturedOutput.h"
#include "support/GraphicsStandIns.h"
#include "support/Process.h"
#include "support/TemporaryDirectory.h"
#include "support/VirtualScreen.h"
#include "velt-page/PageSite.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include <fcntl.h>

namespace velt::test {
namespace {

using namespace std::chrono_literals;
using ExitCode = VPluginActiveX::ExitCode;
using testing::ElementsAre;
using testing::IsEmpty;

/// What a host that reads twice sees of a failed download.
const std::string emptyAndLast = "<>\nclosed\n";

// Members are built from the top down: the display before the page's window, the server before the
// page's address, and both before the site. They go in reverse, so the control is released before
// the site and the window it lives in. The test thread plays the control's thread, and messages to
// the control are handled only while runUntil dispatches them.
class Control : public testing::Test {
protected:
    Control()
    {
        // The host is started by the control and not by the test, so the environment tells it
        // where its script and log lie.
        setenv("VELT_TEST_FOLDER", folder.path().c_str(), 1);
        setenv(registryVariable, (folder / "registry").c_str(), 1);
        registerHost(VELT_BUILD_DIRECTORY "/tests/bin/scripted_host");
        server.serve("/page/A.class", "code");
    }

    /// Lets every host go, and expects it to vanish without anybody here waiting for it.
    void TearDown() override
    {
        control = nullptr;
        std::filesystem::remove(folder / "script");
        std::ifstream hosts(folder / "hosts");
        // The hosts' process numbers are read from a file. A zombie keeps its entry in /proc, so
        // this fails for a host that ended without being reaped as well as for one that still
        // runs.
        for (std::string host; hosts >> host;)
            EXPECT_TRUE(eventually([&] { return !std::filesystem::exists("/proc/" + host); }));
    }

    void registerHost(const std::string& path) const
    {
        folder.write("registry", std::string("[HKEY_LOCAL_MACHINE\\") + appletHostKey + "]\n@=" + path + '\n');
    }

    /// Puts a new control in the place of the last, and activates it.
    void start(const BStr& location, const std::string& script)
    {
        // Releasing the last control first ends its worker before the script and log are replaced.
        control = nullptr;
        folder.write("script", script);
        folder.write("log", "");
        control = makeComObject<CVeltCtl>();
        // The site comes before the location, because setting the location starts a download,
        // which goes through the site.
        control->SetClientSite(site.get());
        EXPECT_EQ(control->put_VELT(location), HResult::Ok);
        activate();
    }

    void activate() { ASSERT_EQ(control->DoVerb(IOleObject::Verb::InPlaceActivate), HResult::Ok); }

    bool runUntil(const std::function<bool()>& condition)
    {
        // Dispatches on each try, as the worker hands its requests to this thread. Use eventually
        // alone where the control must not get to handle them.
        return eventually([&] {
            site->dispatch();
            return condition();
        });
    }

    std::optional<ExitCode> exitCode()
    {
        const auto worker = control->plugin().worker();
        // Polls instead of blocking on the future: the worker may be waiting for this thread to
        // handle a message, and then neither would go on. The result is nullopt if no worker was
        // started or it doesn't end in time.
        if (!worker.valid() || !runUntil([&] { return worker.wait_for(0s) == std::future_status::ready; }))
            return std::nullopt;
        return worker.get();
    }

    std::string log() const { return contentOf(folder / "log"); }

    testing::AssertionResult logEndsWith(const std::string& lines)
    {
        // The log may hold a file of a million bytes, so a failure shows just the beginning.
        return testing::AssertionResult(runUntil([&] { return log().ends_with(lines); })) << log().substr(0, 500);
    }

    WindowId controlWindow() const
    {
        u32 window = 0;
        control->GetWindow(window);
        return window;
    }

    std::unique_ptr<platform::NativeWindow> openWindow(WindowId parent) const
    {
        return platform::NativeWindow::open(platform::DisplayConnection::open(), {"", {400, 300}, parent});
    }

    const VirtualScreen screen;
    const TemporaryDirectory folder;
    WebServer server;
    const std::unique_ptr<platform::NativeWindow> pageWindow = openWindow(0);
    const Page page = Page::at(server.origin() + "/page/index.html").value();
    ComPtr<PageSite> site = makeComObject<PageSite>(page, pageWindow->id(), Rect{10, 20, 210, 120});
    ComPtr<CVeltCtl> control;
};

TEST_F(Control, ServesTheCodeFileAndEachRequest)
{
    // Opened without O_CLOEXEC, so a plain fork and exec would pass it on to the host.
    const platform::Descriptor inheritable(open("/dev/null", O_RDONLY));
    // Far more than a pipe holds at once, so it can't go over in a single write.
    const std::string large(1'000'000, 'L');
    // A shell would change this name or split it, so it has to reach the host as one untouched
    // argument.
    server.serve("/page/$(A);'*'.class", "code");
    server.serve("/page/lib/Part.class", large);
    server.redirect("/page/Moved.class", "../New.class");
    server.serve("/New.class", "new");

    // The empty request at the end is how a host says that it needs nothing more. It makes the
    // worker end with Served, and the read after it finds the pipe closed. The redirect leads from
    // /page/ one folder up, to /New.class on the same server.
    start(u"$(A);'*'.class", "connect read ask:lib/Part.class read ask:Moved.class read ask: read");
    EXPECT_EQ(exitCode(), ExitCode::Served);
    EXPECT_TRUE(logEndsWith("started [" + handleText(controlWindow()) + "] [$(A);'*'.class]\nconnected\n<code>\n<" +
                            large + ">\n<new>\nclosed\n"));
    EXPECT_EQ(handleText(0x1A0B2C), "001A0B2C");

    // The buffer now holds the last request's file, which a second host must not take for the code.
    folder.write("script", "connect read ask: read");
    control->InPlaceDeactivate();
    activate();
    EXPECT_EQ(exitCode(), ExitCode::Served);
    EXPECT_TRUE(logEndsWith("connected\n<code>\nclosed\n"));
}

TEST_F(Control, SendsAFailedOrForbiddenDownloadAsEmpty)
{
    WebServer foreign;
    foreign.serve("/secret", "secret");
    const std::string localFile = "file://" + folder.write("secret", "secret").string();
    server.serve("/page/empty", "");
    server.answer("/page/error", "500 Sorry", "an error page");
    server.answer("/page/partial", "206 Partial Content", "some");
    server.breakOff("/page/broken", "half");
    server.redirect("/page/away", foreign.origin() + "/secret");
    server.redirect("/page/local", localFile);
    server.redirect("/page/loop", "loop");
    server.redirect("/page/indirect", "away");

    // None of these yields a usable file: even a file that is truly empty, a 206 answer and a body
    // that breaks off count as failures. A redirect may not leave the page's server, and indirect
    // gets there in two steps.
    std::vector<std::string> locations{"missing", "empty", "error", "partial", "broken",
                                       "away",    "local", "loop",  "indirect"};
    locations.insert(locations.end(), {foreign.origin() + "/secret", localFile});
    for (const std::string& location : locations) {
        SCOPED_TRACE(location);
        // Tries the location as the code file, and further down as a file that the host asks for
        // after the code. Both times the host reads an empty file and then finds the pipe closed.
        start(std::u16string(location.begin(), location.end()), "connect read read");
        EXPECT_EQ(exitCode(), ExitCode::Failed);
        EXPECT_TRUE(logEndsWith("connected\n" + emptyAndLast));
        start(u"A.class", "connect read ask:" + location + " read read");
        EXPECT_EQ(exitCode(), ExitCode::Failed);
        EXPECT_TRUE(logEndsWith("<code>\n" + emptyAndLast));
    }
    // An empty answer alone could hide a request that was sent and its result dropped, so the
    // other server confirms that nobody called.
    EXPECT_THAT(foreign.requests(), IsEmpty());
}

TEST_F(Control, EndsTheExchangeWhenThereIsNoBindHost)
{
    start(u"A.class", "connect read ask:A.class read read");
    // The code's download began in start and still arrives. The host's request can't be handled
    // before this line, since nothing has dispatched since then, so it is sure to find the site
    // gone.
    control->SetClientSite(nullptr);
    EXPECT_EQ(exitCode(), ExitCode::Failed);
    EXPECT_TRUE(logEndsWith("<code>\n" + emptyAndLast));
}

TEST_F(Control, StartsNothingWithoutASafeLocationAndAProgram)
{
    const auto expectNothingStarts = [&](const BStr& location) {
        start(location, "");
        // Activation succeeds and a worker exists even here. It ends with Failed, and the empty
        // log shows that no host was started.
        EXPECT_EQ(exitCode(), ExitCode::Failed);
        EXPECT_EQ(log(), "");
    };
    // Null, empty, or with a blank, a quote or a line break: these are refused without a word on
    // the error output.
    for (const BStr& location : {BStr(), BStr(u""), BStr(u"a b"), BStr(u"a\"b"), BStr(u"a\nb")})
        EXPECT_EQ(outputOf([&] { expectNothingStarts(location); }, STDERR_FILENO), "");
    // A program that is registered but can't be started is told, since it is not there to tell.
    const std::pair<std::string, std::string> hosts[] = {
        {"", ""},
        {(folder / "missing").string(), "VeltControl: can't start VeltApplet: No such file or directory\n"},
        {folder.write("not-executable", "#!/bin/sh\n").string(),
         "VeltControl: can't start VeltApplet: Permission denied\n"},
    };
    for (const auto& [path, message] : hosts) {
        SCOPED_TRACE(path);
        registerHost(path);
        EXPECT_EQ(outputOf([&] { expectNothingStarts(u"A.class"); }, STDERR_FILENO), message);
    }
}

TEST_F(Control, WorkerEndsWhateverTheHostDoes)
{
    server.stall("/page/stalled", "half");
    server.serve("/page/large", std::string(1'000'000, 'L'));
    // Each row gives a location, a script and the last lines expected in the log. The bracket ends
    // the line a host writes when it starts. With stay the process lives on after closing its end,
    // so the worker can't rely on the host's exit to notice. After handOver a connection is made,
    // but no code goes over it.
    const std::tuple<const char16_t*, const char*, const char*> cases[] = {
        {u"A.class", "", "]\n"},
        {u"stalled", "", "]\n"},
        {u"large", "connect close stay", "connected\n"},
        {u"A.class", "connect read close stay", "<code>\n"},
        {u"A.class", "connect read ask:stalled", "<code>\n"},
        {u"A.class", "connect read flood read stay", "<code>\nclosed\n"},
        {u"A.class", "handOver connect read", "connected\nclosed\n"},
    };
    for (const auto& [location, script, lastLines] : cases) {
        SCOPED_TRACE(script);
        start(location, script);
        EXPECT_EQ(exitCode(), ExitCode::Failed);
        EXPECT_TRUE(logEndsWith(lastLines));
    }
}

TEST_F(Control, WorkerGivesUpOnAHostThatNeverConnects)
{
    struct ImpatientPlugin : VPluginBase {
        // One millisecond to connect, so the test needn't sit out the usual time. The two
        // overrides merely make the class complete, as no host gets far enough to use them.
        ImpatientPlugin() : VPluginBase(1ms) {}
        void requestFile(std::u16string_view) override {}
        bool waitForData() override { return true; }
    };
    folder.write("script", "stay");
    folder.write("log", "");
    EXPECT_FALSE(ImpatientPlugin().run("00000001", u"A.class", {1}));
    // The host was started even so, and what ended the run was the wait for its connection.
    EXPECT_TRUE(logEndsWith("[A.class]\n"));

    const platform::Event never;
    const auto first = NamedPipe::create(appletPipeName(getpid()), never);
    EXPECT_TRUE(first);
    // While the first pipe is open its name is taken, and a second create fails instead of sharing
    // it.
    EXPECT_FALSE(NamedPipe::create(appletPipeName(getpid()), never));
}

TEST_F(Control, CanBeDestroyedAtAnyMoment)
{
    server.stall("/page/stalled", "half");
    server.serve("/page/large", std::string(1'000'000, 'L'));
    const std::tuple<const char16_t*, const char*, const char*> moments[] = {
        {u"A.class", "stay", "]\n"},
        {u"stalled", "connect stay", "connected\n"},
        {u"large", "connect stay", "connected\n"},
        {u"A.class", "connect read stay", "<code>\n"},
        {u"A.class", "connect read ask:stalled stay", "<code>\n"},
        {u"A.class", "stay", ""},
    };
    for (const auto& [location, script, lastLines] : moments) {
        SCOPED_TRACE(script);
        start(location, script);
        EXPECT_TRUE(logEndsWith(lastLines));
        // The future is copied out first, because its result has to be read after the control is
        // gone.
        const auto worker = control->plugin().worker();
        control = nullptr;
        // Waiting for no time at all shows that the destructor itself waits for the worker, so no
        // thread is left that could touch the freed control.
        ASSERT_EQ(worker.wait_for(0s), std::future_status::ready);
        EXPECT_EQ(worker.get(), ExitCode::Failed);
        EXPECT_TRUE(runUntil([&] { return !server.hasWaitingClient(); }));
        // In the last round the expected text is empty, so the control may go before its host has
        // written a line. Waiting for that line keeps it out of the next log.
        EXPECT_TRUE(runUntil([&] { return !log().empty(); }));
    }
}

TEST_F(Control, WorkerEndsWhileItsRequestWaitsForTheControlsThread)
{
    start(u"A.class", "connect read ask:B.class read");
    // From the end of the first download on, the control's thread handles no message.
    ASSERT_TRUE(runUntil([&] { return control->done().isSet() || log().ends_with("<code>\n"); }));
    // Doesn't dispatch, on purpose. The event, set by the first download, is reset when the worker
    // makes its request, so this is the moment at which the worker waits for an answer that can't
    // come.
    ASSERT_TRUE(eventually([&] { return log().ends_with("<code>\n") && !control->done().isSet(); }));
    control->InPlaceDeactivate();
    EXPECT_EQ(exitCode(), ExitCode::Failed);
    EXPECT_TRUE(logEndsWith("<code>\nclosed\n"));
    // B.class is missing because its request was dropped before this thread handled it.
    EXPECT_THAT(server.requests(), ElementsAre("/page/A.class"));
}

TEST_F(Control, WorkerEndsWithThePagesWindow)
{
    start(u"A.class", "connect read read");
    EXPECT_TRUE(logEndsWith("<code>\n"));
    // X destroys a window's children along with it, so the control loses its own window without
    // being told to deactivate.
    screen.destroyWindow(pageWindow->id());
    EXPECT_EQ(exitCode(), ExitCode::Failed);
    EXPECT_TRUE(logEndsWith("<code>\nclosed\n"));
}

TEST_F(Control, SettingVeltAgainCancelsTheFirstDownload)
{
    server.stall("/page/stalled", "half");
    start(u"stalled", "connect read ask:");
    // Waits for half a file and a connected host, so that the new location interrupts a download
    // and an exchange that are both under way.
    ASSERT_TRUE(runUntil([&] { return !control->data().empty() && log().ends_with("connected\n"); }));

    control->put_VELT(u"A.class");
    EXPECT_EQ(exitCode(), ExitCode::Served);
    EXPECT_TRUE(runUntil([&] { return !server.hasWaitingClient() && log().find("closed") != std::string::npos; }));
    // Two hosts write to this log at the same time, so their lines may interleave and are compared
    // as a set. The first host gets closed and no code, the second gets the code.
    std::istringstream lines(log());
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);)
        seen.push_back(line);
    EXPECT_THAT(seen, testing::UnorderedElementsAre(testing::EndsWith("[stalled]"), "connected", "closed",
                                                    testing::EndsWith("[A.class]"), "connected", "<code>"));
}

TEST_F(Control, RefusesADownloadWithoutAnEnd)
{
    // Plays the site, the service provider, the bind host and the moniker in one object, and calls
    // back from within put_VELT. No message has to be dispatched, and no worker is started.
    struct Firehose : ComObject<IOleClientSite, IServiceProvider, IBindHost, IMoniker> {
        HResult QueryService(const Guid&, const Guid& iid, void** found) override { return QueryInterface(iid, found); }
        HResult GetDisplayName(std::u16string&) override { return HResult::Fail; }
        HResult CreateMoniker(std::u16string_view, ComPtr<IMoniker>& moniker) override
        {
            moniker = this;
            return HResult::Ok;
        }
        HResult MonikerBindToStorage(IMoniker&, IBindStatusCallback& callback) override
        {
            const platform::VirtualMemory zeros(CVeltCtl::maxFileSize);
            // One byte is accepted, and the full maximum after it brings the sum to one byte over
            // the limit. The refusal is passed on as the end of the download.
            EXPECT_EQ(callback.OnDataAvailable({zeros.begin(), 1}), HResult::Ok);
            callback.OnStopBinding(callback.OnDataAvailable({zeros.begin(), zeros.end()}));
            return HResult::Ok;
        }
    };
    control = makeComObject<CVeltCtl>();
    control->SetClientSite(makeComObject<Firehose>().get());
    control->put_VELT(u"endless");
    // The event has to be set after a refusal too, or a worker would wait for the file for ever.
    // What had arrived before is dropped.
    EXPECT_TRUE(control->done().isSet());
    EXPECT_EQ(control->data().size(), 0U);
}

TEST_F(Control, TenthControlStartsNoWorker)
{
    std::vector<ComPtr<CVeltCtl>> others;
    // With the control that start makes, these are ten. Activation still succeeds for the tenth,
    // but it has no worker.
    while (others.size() < 9)
        others.push_back(makeComObject<CVeltCtl>());
    start(u"A.class", "connect read ask:");
    EXPECT_FALSE(control->plugin().worker().valid());
    // Leaves eight. As start releases the tenth before making a new one, the new control is the
    // ninth and gets its worker.
    others.pop_back();
    start(u"A.class", "connect read ask:");
    EXPECT_EQ(exitCode(), ExitCode::Served);
}

TEST_F(Control, DrawsItsNameAndFitsEveryWindowInside)
{
    // Without a location no host starts, so no applet covers the name.
    start(std::nullopt, "");
    const WindowId window = controlWindow();
    EXPECT_THAT(screen.childrenOf(pageWindow->id()), ElementsAre(window));
    // The control is 200 by 100 at (10, 20) of the page, so the row just above its baseline is 69.
    const auto hasInk = [&](int from, int to) {
        // Looks along the row for a nearly black pixel. The loop stops early when it finds one, so
        // from is still less than to.
        while (from < to && !screen.pixel(pageWindow->id(), from, 69).isNear({0, 0, 0}))
            ++from;
        return from < to;
    };
    // The middle of the control is at x = 110, and the ink expected on both sides of it shows a
    // centred text. This wait has to come before the check for bare margins, which an undrawn
    // window would pass as well.
    EXPECT_TRUE(runUntil([&] { return hasInk(85, 100) && hasInk(120, 135); }));
    EXPECT_FALSE(hasInk(10, 80) || hasInk(140, 210));

    // These start at 400 by 300, larger than the control. Both have to take its new size of 300 by
    // 200, so the fitting reaches windows nested within others.
    const auto child = openWindow(window);
    const auto grandchild = openWindow(child->id());
    control->SetObjectRects({0, 0, 300, 200});
    for (const WindowId fitted : {window, child->id(), grandchild->id()})
        EXPECT_TRUE(runUntil([&] { return screen.sizeOf(fitted) == WindowSize{300, 200}; }));
}

TEST_F(Control, WithoutXlibFailsItsActivationAndLeavesTheContainerRunning)
{
    // A container of its own, which has not loaded the libraries already, finds the stand-in first on its path.
    const std::vector<std::string> libraries = graphicsLibraries();
    ASSERT_EQ(libraries.size(), 5U);
    const GraphicsStandIns standIns;
    for (const std::string& library : libraries) {
        for (const StandIn standIn : {StandIn::EmptyFile, StandIn::OtherLibrary}) {
            SCOPED_TRACE(describe(library, standIn));
            standIns.replace(library, standIn);
            // The handle goes over as text, and the container puts its control into this test's
            // page window from another process.
            const ProcessResult container =
                runProcess({VELT_BUILD_DIRECTORY "/tests/bin/bare_container", handleText(pageWindow->id())},
                           {.environment = {"LD_LIBRARY_PATH=" + standIns.libraryPath().string()}});
            // The control's window needs only Xlib.
            EXPECT_EQ(container.status, 0) << container.errorOutput;
            // A missing Xlib is reported through the result of the activation, and the container
            // still ends with 0 and prints no error.
            EXPECT_EQ(container.output, library == libraries[0] ? "refused\n" : "activated\n");
            EXPECT_EQ(container.errorOutput, "");
        }
    }
}

} // namespace
} // namespace velt::test
