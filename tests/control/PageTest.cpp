// What a page may reach. Redirects are in the tests of the control, which see what comes out of the pipe.
#include "velt-page/Page.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace velt::test
