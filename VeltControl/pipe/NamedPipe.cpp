#include "pipe/NamedPipe.h"

#include <bit>
#include <cstdio>

namespace velt {

static_assert(std::endian::native == std::endian::little, "Numbers go through the pipe as they lie in memory.");

std::string handleText(u32 handle)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", handle);
    return digits;
}

std::string appletPipeName(pid_t host)
{
    return R"(\\.\pipe\VeltAppletPid)" + handleText(static_cast<u32>(host));
}

std::unique_ptr<NamedPipe> NamedPipe::create(std::string_view name, const platform::Event& interruption)
{
    std::optional<platform::LocalSocket> listener = platform::LocalSocket::listen(name);
    return listener ? std::make_unique<NamedPipe>(std::move(*listener), interruption) : nullptr;
}

NamedPipe::NamedPipe(platform::LocalSocket listener, const platform::Event& interruption)
    : socket_(std::move(listener)), interruption_(interruption)
{
}

std::optional<pid_t> NamedPipe::connect(std::chrono::milliseconds timeout)
{
    std::optional<platform::LocalSocket> connection = socket_.accept(interruption_, timeout);
    const auto client = connection ? connection->peer() : std::nullopt;
    if (!client)
        return std::nullopt;
    socket_ = std::move(*connection);
    return client->process;
}

u32 NamedPipe::readString(std::u16string& text)
{
    text.clear();
    char16_t unit = 0;
    while (text.size() <= maxRequestLength &&
           socket_.read(std::as_writable_bytes(std::span(&unit, 1)), interruption_)) {
        if (unit == 0)
            return static_cast<u32>((text.size() + 1) * sizeof unit);
        text += unit;
    }
    return 0;
}

u32 NamedPipe::writeBlock(std::span<const u8> block)
{
    const auto size = static_cast<u32>(block.size());
    const bool written = socket_.write(std::as_bytes(std::span(&size, 1)), interruption_) &&
                         socket_.write(std::as_bytes(block), interruption_);
    return written && size != 0 ? u32{sizeof size} + size : 0;
}

} // namespace velt
