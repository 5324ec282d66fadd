#include "velt-page/Page.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace velt {
namespace {

namespace fs = std::filesystem;

/// Addresses are judged by the parser that will fetch them, so that the two can't disagree.
class Url {
public:
    /// Follows a reference from where the URL points now.
    bool follow(const std::string& reference)
    {
        return reference.find('\0') == reference.npos &&
               curl_url_set(handle_.get(), CURLUPART_URL, reference.c_str(), 0) == CURLUE_OK;
    }

    /// Empty when there is no such part.
    std::string part(CURLUPart which, unsigned flags = 0) const
    {
        char* text = nullptr;
        curl_url_get(handle_.get(), which, &text, flags);
        const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl_free);
        return text ? text : "";
    }

    std::string text() const { return part(CURLUPART_URL); }
    std::string scheme() const { return part(CURLUPART_SCHEME); }
    fs::path file() const { return part(CURLUPART_PATH, CURLU_URLDECODE); }

    std::string origin() const
    {
        return scheme() + "://" + part(CURLUPART_HOST) + ':' + part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    }

private:
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle_{curl_url(), curl_url_cleanup};
};

/// Escapes the blanks and the bytes beyond ASCII, which a URL can't hold as they are.
std::string escaped(const std::string& reference)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const unsigned char c : reference)
        text += c == ' ' || c > 0x7F ? std::string{'%', digits[c / 16], digits[c % 16]} : std::string(1, c);
    return text;
}

/// Judges the file that would really be opened, after links and dots that were escaped.
bool liesInFolder(const fs::path& file, const fs::path& folder)
{
    std::error_code error;
    const fs::path realFolder = fs::canonical(folder, error);
    const fs::path realFile = fs::canonical(file, error);
    return !realFolder.empty() && fs::is_regular_file(realFile, error) &&
           std::ranges::mismatch(realFolder, realFile).in1 == realFolder.end();
}

} // namespace

std::optional<Page> Page::at(const std::string& address)
{
    Url url;
    if (!url.follow(escaped(address)) || (url.scheme() != "http" && url.scheme() != "https" && url.scheme() != "file"))
        return std::nullopt;
    return Page(url.text());
}

std::optional<std::string> Page::resolve(const std::string& location) const
{
    Url page;
    Url target;
    if (!page.follow(address_) || !target.follow(address_) || !target.follow(escaped(location)))
        return std::nullopt;
    if (!curl_strequal(page.origin().c_str(), target.origin().c_str()))
        return std::nullopt;
    if (page.scheme() == "file" && !liesInFolder(target.file(), page.file().parent_path()))
        return std::nullopt;
    return target.text();
}

} // namespace velt
