// What a page may reach, the registry that velt-page is given, and the threads that it may not have. Redirects are in
// the tests of the control, which see what comes out of the pipe.
#include "velt-page/Page.h"
#include "com/Registry.h"
#include "support/Process.h"
#include "support/TemporaryDirectory.h"
#include "support/VirtualScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace velt::test {
namespace {

using namespace std::string_literals;

TEST(Page, ReachesItsOwnOriginAlone)
{
    const Page page = Page::at("http://site.test/a/page.html?x=/y#z").value();
    const std::pair<std::string, std::string> reachable[] = {
        {"A.velt", "http://site.test/a/A.velt"},
        {"./lib/../B.class", "http://site.test/a/B.class"},
        {"../../../C.class", "http://site.test/C.class"},
        {"/D.class", "http://site.test/D.class"},
        {"é f.class", "http://site.test/a/%C3%A9%20f.class"},
        {"HTTP://SITE.test:80/E", "http://SITE.test:80/E"},
    };
    for (const auto& [location, url] : reachable)
        EXPECT_STRCASEEQ(page.resolve(location).value_or("refused").c_str(), url.c_str());

    for (const std::string& location :
         {"//other.test/A"s, "http://other.test/A"s, "http://site.test:81/A"s, "https://site.test/A"s,
          "https://site.test:80/A"s, "http://site.test@other.test/A"s, "http://site.test.other.test/A"s,
          "file:///etc/passwd"s, "file:/etc/passwd"s, "ftp://site.test:80/A"s, "A\r\nHost: other.test"s, "A\0B"s})
        EXPECT_EQ(page.resolve(location), std::nullopt) << location;

    for (const char* address : {"", "page.html", "ftp://site.test/", "http://"})
        EXPECT_FALSE(Page::at(address)) << address;
}

TEST(Page, ThatIsAFileReachesTheOrdinaryFilesOfItsFolderAlone)
{
    const TemporaryDirectory root;
    root.write("my site/lib/é.class", "");
    root.write("my site.old/secret", "");
    std::filesystem::create_symlink(root.write("secret", ""), root / "my site/link");
    mkfifo((root / "my site/fifo").c_str(), 0600);
    const std::string url = "file://" + root.path().string();

    for (const char* address : {"/my site/", "/my%20site/page.html"}) {
        const Page page = Page::at(url + address).value();
        EXPECT_EQ(page.resolve("lib/é.class"), url + "/my%20site/lib/%C3%A9.class");
        for (const std::string& location :
             {"../secret"s, "%2e%2e/secret"s, "lib%2f..%2f..%2fsecret"s, "../my site.old/secret"s, url + "/secret",
              "link"s, "fifo"s, "lib"s, "/dev/zero"s, "http://127.0.0.1/"s})
            EXPECT_EQ(page.resolve(location), std::nullopt) << location;
    }
}

/// Runs velt-page with that registry, and with no display, so that it ends right after the registration.
ProcessResult registerPageWith(const std::filesystem::path& registry)
{
    return runProcess({"timeout", "--signal=KILL", "30", builtProgram("velt-page"), "file:///", "A.velt"},
                      {.environment = {"VELT_REGISTRY=" + registry.string(), "DISPLAY="}});
}

const std::string controlKey = "[HKEY_CLASSES_ROOT\\VeltControl.VeltCtl]\n";

/// A FIFO would block the registration for ever, and a device would never end or never take what is written.
TEST(PageRegistry, MustBeARegularFileOrMissing)
{
    const TemporaryDirectory folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::create_symlink(folder / "fifo", folder / "link to a fifo");
    for (const std::filesystem::path& registry :
         {folder / "fifo", folder / "link to a fifo", folder / "folder", std::filesystem::path("/dev/full"),
          std::filesystem::path("/dev/zero")}) {
        const ProcessResult result = registerPageWith(registry);
        EXPECT_EQ(result.status, 1) << registry;
        EXPECT_EQ(result.errorOutput, "velt-page: can't register the control\n") << registry;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder / "folder"));

    std::filesystem::create_symlink(folder.write("target", ""), folder / "link");
    for (const std::filesystem::path& registry : {folder / "link", folder / "new/registry"}) {
        const ProcessResult result = registerPageWith(registry);
        EXPECT_EQ(result.errorOutput, "velt-page: can't open the display\n") << registry;
        EXPECT_THAT(contentOf(registry), testing::HasSubstr(controlKey)) << registry;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
    EXPECT_THAT(contentOf(folder / "target"), testing::HasSubstr(controlKey));
}

TEST(PageRegistry, KeepsEveryLineThatIsNotTheControlsAsItWasAndWhereItWas)
{
    const TemporaryDirectory folder;
    const std::string foreign = "# My own registry.\n"
                                "no form at all\n"
                                "=\n"
                                "[HKEY_CLASSES_ROOT\\Mine]\r\n"
                                "[HKEY_CLASSES_ROOT\\Other]\n"
                                "@=first\n"
                                "# @=commented out\n"
                                "@=second\n"
                                "\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
                                "Name=value=with=equals\n"
                                "last line without an end";
    const std::filesystem::path registry = folder.write("registry", foreign);
    chmod(registry.c_str(), 0640);

    registerPageWith(registry);
    const std::string registered = contentOf(registry);
    EXPECT_THAT(registered, testing::StartsWith(foreign + "\n[HKEY_CLASSES_ROOT\\AppID\\"));
    EXPECT_THAT(registered, testing::HasSubstr(controlKey));
    struct stat status {};
    stat(registry.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no draft is left";

    registerPageWith(registry);
    EXPECT_EQ(contentOf(registry), registered);
}

TEST(PageRegistry, ChangesAValueInItsPlaceAndTakesAKeyOutWithItsValuesAlone)
{
    const TemporaryDirectory folder;
    setenv(registryVariable, folder.write("registry", "").c_str(), 1);
    folder.write("registry", "[A]\n@=old\n# About B.\nB=old\nB=older\n[Gone]\n# Stays.\nX=1\n[A]\nC=old\n# End.\n");
    ASSERT_TRUE(Registry::update([](Registry& registry) {
        registry.set("A", "B", "new");
        registry.set("A", "D", "added");
        registry.set("New", "@", "made");
        registry.remove(Registry::parse("[Gone]\n"));
    }));
    EXPECT_EQ(contentOf(folder / "registry"),
              "[A]\n@=old\n# About B.\nB=old\nB=new\n# Stays.\n[A]\nC=old\nD=added\n# End.\n[New]\n@=made\n");
    EXPECT_EQ(Registry::load().find("A", "B"), "new");
    EXPECT_FALSE(Registry::update([](Registry& registry) { registry.set("A", "B", "two\nlines"); }));
    unsetenv(registryVariable);
}

/// Root may start any number of threads, so velt-page runs as a user of its own, who has no other process. The limit on
/// processes is raised one at a time, since a build with the sanitizers starts threads of its own: first the control
/// gets no thread, then its thread gets none to wait for VeltApplet, then VeltApplet can't be started. The page is
/// closed after a while, since without an applet nothing closes it.
TEST(PageThreads, AreNamedWhenTheSystemRefusesThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only root can run velt-page as a user who has no other process.";
    const VirtualScreen screen;
    const std::string starts[] = {"the thread that starts and serves VeltApplet",
                                  "the thread that waits for VeltApplet", "VeltApplet"};
    std::size_t reached = 0;
    std::vector<bool> seen(std::size(starts));
    for (int limit = 1; limit <= 16; ++limit) {
        const ProcessResult result = runProcess(
            {"timeout", "5", "setpriv", "--reuid=53712", "--regid=53712", "--clear-groups", "bash", "-c",
             "ulimit -u " + std::to_string(limit) + " && exec \"$0\" file:/// A.velt", builtProgram("velt-page")},
            {.environment = {"VELT_REGISTRY="}});
        const auto start = std::ranges::find_if(starts, [&](const std::string& name) {
            return result.errorOutput == "VeltControl: can't start " + name + ": Resource temporarily unavailable\n";
        });
        // Past the last limit that refuses one of them, VeltApplet starts, and may itself fail for want of a thread.
        if (start == std::end(starts) && seen.back())
            break;
        ASSERT_NE(start, std::end(starts)) << "limit " << limit << ": " << result.errorOutput;
        ASSERT_GE(static_cast<std::size_t>(start - std::begin(starts)), reached) << "limit " << limit;
        reached = start - std::begin(starts);
        seen[reached] = true;
    }
    EXPECT_EQ(seen, std::vector<bool>(std::size(starts), true));
}

} // namespace
} // namespace velt::test
