#include "VeltControl/VPluginBase.h"

#include "com/Registry.h"
#include "platform/ChildProcess.h"
#include "velt/Text.h"

#include <algorithm>
#include <cstdio>

namespace velt {
namespace {

constexpr std::size_t maxRegistryStringLength = 256;

/// The location comes from a web page, and must stay one argument however the command line is read.
bool fitsCommandLine(std::u16string_view location)
{
    return !location.empty() && std::ranges::none_of(location, [](char16_t c) { return c <= u' ' || c == u'"'; });
}

} // namespace

std::atomic<i32> pluginInstanceCount;

std::optional<std::u16string> readRegistryString(const std::string& subKey, const std::string& valueName)
{
    const std::optional<std::string> value = Registry::load().find(R"(HKEY_LOCAL_MACHINE\)" + subKey, valueName);
    if (!value)
        return std::nullopt;
    std::u16string text = fromUtf8Replacing(*value);
    return text.size() <= maxRegistryStringLength ? std::optional(std::move(text)) : std::nullopt;
}

std::u16string getAppletHostPath()
{
    return readRegistryString(appletHostKey, Registry::defaultValue).value_or(u"");
}

void reportRefusedStart(std::string_view what, const std::error_code& reason)
{
    std::fprintf(stderr, "VeltControl: can't start %.*s: %s\n", static_cast<int>(what.size()), what.data(),
                 reason.message().c_str());
}

void reportRefusedThread(std::string_view what, const std::system_error& error)
{
    reportRefusedStart(what, error.code());
}

VPluginBase::VPluginBase(std::chrono::milliseconds connectTimeout) : connectTimeout_(connectTimeout)
{
    renewInterruption();
    ++pluginInstanceCount;
}

VPluginBase::~VPluginBase()
{
    --pluginInstanceCount;
}

void VPluginBase::renewInterruption()
{
    interruption_ = std::make_shared<platform::Event>();
}

bool VPluginBase::run(const std::string& handle, std::u16string_view location, const std::vector<u8>& data)
{
    const std::optional<pid_t> host = startHost(handle, location);
    if (!host)
        return false;
    // Any process can connect to a pipe whose name it knows, but only the started one is served.
    const std::unique_ptr<NamedPipe> pipe = NamedPipe::create(appletPipeName(*host), interruption());
    return pipe && waitForData() && pipe->connect(connectTimeout_) == host && serve(*pipe, data);
}

std::optional<pid_t> VPluginBase::startHost(const std::string& handle, std::u16string_view location)
{
    const std::u16string path = getAppletHostPath();
    if (path.empty() || !fitsCommandLine(location))
        return std::nullopt;
    std::error_code refusal;
    std::optional<pid_t> host;
    try {
        host = platform::startProcess(
            toUtf8(path), {handle, toUtf8(location)}, [ended = interruption_] { ended->set(); }, refusal);
    } catch (const std::system_error& error) {
        reportRefusedThread("the thread that waits for VeltApplet", error);
        return std::nullopt;
    }
    if (!host)
        reportRefusedStart("VeltApplet", refusal);
    return host;
}

bool VPluginBase::serve(NamedPipe& pipe, const std::vector<u8>& data)
{
    std::u16string request;
    while (pipe.writeBlock(data) != 0 && pipe.readString(request) != 0) {
        if (request.empty())
            return true;
        requestFile(request);
        if (!waitForData())
            return false;
    }
    return false;
}

} // namespace velt
