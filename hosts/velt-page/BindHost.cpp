/*
 * Runs downloads as libcurl easy handles attached to one multi handle, on the thread that calls
 * `advance`. `MonikerBindToStorage` reads an address from a moniker, has the page judge it and
 * starts a transfer. `advance` then moves bytes to the callbacks, handles finished requests and
 * drops the transfers that have ended. A transfer has ended once its callback pointer is null, and
 * from then on it reports nothing more.
 */
#include "velt-page/BindHost.h"

#include "velt/Text.h"

namespace velt {
namespace {

constexpr int maxRedirects = 10;
/// A server that is silent for this long has failed.
constexpr long stallSeconds = 60;

constexpr long statusOk = 200;
/// Files have no status.
constexpr long statusNone = 0;

// Holds nothing but the address. `MonikerBindToStorage` asks for it as text and has it judged
// anew, so a moniker from elsewhere is held to the same rule.
class UrlMoniker final : public ComObject<IMoniker> {
public:
    explicit UrlMoniker(const std::string& url) : url_(fromUtf8Replacing(url)) {}

    HResult GetDisplayName(std::u16string& name) override
    {
        name = url_;
        return HResult::Ok;
    }

private:
    std::u16string url_;
};

} // namespace

/// One download. It follows redirects itself, because the page's rule must judge each address before it is fetched.
class BindHost::Transfer final : public ComObject<IBinding> {
public:
    Transfer(BindHost& host, IBindStatusCallback& callback) : host_(host), callback_(&callback)
    {
        // Lets `advance` get from a finished easy handle back to its transfer.
        curl_easy_setopt(handle(), CURLOPT_PRIVATE, this);
        curl_easy_setopt(handle(), CURLOPT_WRITEFUNCTION, &Transfer::receive);
        curl_easy_setopt(handle(), CURLOPT_WRITEDATA, this);
        curl_easy_setopt(handle(), CURLOPT_HTTPHEADER, headers_.get());
        curl_easy_setopt(handle(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle(), CURLOPT_CONNECTTIMEOUT, stallSeconds);
        // Less than 1 byte per second over 60 seconds ends the transfer. There is no limit on the
        // whole time, so a long download that keeps moving goes on.
        curl_easy_setopt(handle(), CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(handle(), CURLOPT_LOW_SPEED_TIME, stallSeconds);
    }

    // Serves the first request and each redirect alike. libcurl copies the URL, so the local
    // string may go.
    bool fetch(const std::string& location)
    {
        const std::optional<std::string> url = host_.page_.resolve(location);
        return url && curl_easy_setopt(handle(), CURLOPT_URL, url->c_str()) == CURLE_OK &&
               curl_multi_add_handle(host_.multi_.get(), handle()) == CURLM_OK;
    }

    void onFetched(CURLcode code)
    {
        // libcurl refuses to add a handle that is still attached, so this must come before `fetch`
        // adds it again for a redirect.
        curl_multi_remove_handle(host_.multi_.get(), handle());
        const char* redirect = nullptr;
        curl_easy_getinfo(handle(), CURLINFO_REDIRECT_URL, &redirect);
        // Without a redirect the outcome is final. Otherwise the count goes up first: the tenth
        // redirect makes it 10 and is still fetched, the eleventh makes it 11 and ends in
        // `AccessDenied`, as does an address that the page may not reach.
        if (code != CURLE_OK || !redirect)
            end(resultOf(code == CURLE_OK && bodyIsTheFile()));
        else if (++redirects_ > maxRedirects || !fetch(redirect))
            end(HResult::AccessDenied);
    }

    /// A callback may call this from within libcurl, which can't give up the handle then; `advance` does that later.
    HResult Abort() override
    {
        end(HResult::Aborted);
        return HResult::Ok;
    }

    bool hasEnded() const { return !callback_; }
    CURL* handle() const { return handle_.get(); }

private:
    static std::size_t receive(const char* bytes, std::size_t, std::size_t count, void* context)
    {
        const Transfer& self = *static_cast<Transfer*>(context);
        // This reference keeps the callback alive when it calls `Abort` from `OnDataAvailable`,
        // which empties `callback_`.
        const ComPtr<IBindStatusCallback> callback = self.callback_;
        const std::span chunk(reinterpret_cast<const u8*>(bytes), count);
        // Any result but `count` makes libcurl break off with a write error. The body of a
        // redirect is swallowed as if taken, or else `onFetched` would see an error and not
        // follow.
        return callback && (!self.bodyIsTheFile() || !failed(callback->OnDataAvailable(chunk))) ? count : 0;
    }

    /// The body of a redirect, of an error, or of a partial answer is not.
    bool bodyIsTheFile() const
    {
        long status = statusNone;
        curl_easy_getinfo(handle(), CURLINFO_RESPONSE_CODE, &status);
        return status == statusOk || status == statusNone;
    }

    void end(HResult result)
    {
        // The pointer is moved out before the call, so `OnStopBinding` comes only once, even if it
        // calls `Abort` itself.
        if (const ComPtr<IBindStatusCallback> callback = std::move(callback_))
            callback->OnStopBinding(result);
    }

    BindHost& host_;
    ComPtr<IBindStatusCallback> callback_;
    // Declared before `handle_` and so freed after it, because libcurl keeps a pointer to this
    // list and makes no copy.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers_{
        curl_slist_append(nullptr, "Cache-Control: no-cache, no-store"), curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle_{curl_easy_init(), curl_easy_cleanup};
    int redirects_ = 0;
};

BindHost::BindHost(Page page) : page_(std::move(page)), multi_(nullptr, curl_multi_cleanup)
{
    // Must come before `curl_multi_init`, which is why `multi_` starts out empty.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_.reset(curl_multi_init());
}

BindHost::~BindHost()
{
    // Callbacks hear of the abort while everything still exists. The easy handles must leave the
    // multi handle before either is freed, and libcurl's global state goes last.
    for (const ComPtr<Transfer>& transfer : transfers_) {
        transfer->Abort();
        curl_multi_remove_handle(multi_.get(), transfer->handle());
    }
    transfers_.clear();
    multi_.reset();
    curl_global_cleanup();
}

HResult BindHost::CreateMoniker(std::u16string_view location, ComPtr<IMoniker>& moniker)
{
    const std::optional<std::string> url = page_.resolve(toUtf8(location));
    moniker = url ? makeComObject<UrlMoniker>(*url).get() : nullptr;
    return url ? HResult::Ok : HResult::AccessDenied;
}

HResult BindHost::MonikerBindToStorage(IMoniker& moniker, IBindStatusCallback& callback)
{
    std::u16string url;
    const auto transfer = makeComObject<Transfer>(*this, callback);
    if (failed(moniker.GetDisplayName(url)) || !transfer->fetch(toUtf8(url)))
        return HResult::AccessDenied;
    // Listed only once the fetch has begun: a failure above is told by the result alone, and the
    // callback hears nothing. If the callback aborts at once, the next `advance` removes the
    // entry.
    transfers_.push_back(transfer);
    callback.OnStartBinding(*transfer);
    return HResult::Ok;
}

void BindHost::advance()
{
    int count = 0;
    curl_multi_perform(multi_.get(), &count);
    while (const CURLMsg* finished = curl_multi_info_read(multi_.get(), &count)) {
        char* transfer = nullptr;
        curl_easy_getinfo(finished->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result is read before the call, as the message is no longer valid once `onFetched`
        // removes the handle.
        reinterpret_cast<Transfer*>(transfer)->onFetched(finished->data.result);
    }
    // Detaches those that ended through `Abort`, before erasing them can free their handles. For
    // the ones that `onFetched` has detached already, this does nothing.
    for (const ComPtr<Transfer>& transfer : transfers_)
        if (transfer->hasEnded())
            curl_multi_remove_handle(multi_.get(), transfer->handle());
    std::erase_if(transfers_, [](const ComPtr<Transfer>& transfer) { return transfer->hasEnded(); });
}

void BindHost::wait(const std::vector<int>& descriptors, std::chrono::milliseconds timeout)
{
    std::vector<curl_waitfd> others;
    others.reserve(descriptors.size());
    for (const int descriptor : descriptors)
        others.push_back({descriptor, CURL_WAIT_POLLIN, 0});
    // Unlike `curl_multi_wait`, this also sleeps when there is no descriptor at all, so an idle
    // loop doesn't spin.
    curl_multi_poll(multi_.get(), others.data(), static_cast<unsigned>(others.size()),
                    static_cast<int>(timeout.count()), nullptr);
}

} // namespace velt
