/*
 * Connects to the control's socket and reads files from it, each as a size followed by that many
 * bytes. connect() has to succeed before the other methods use the socket; receive() then takes
 * the code file, and request() sends a location and reads its answer through receive().
 */
#include "PipeClient.h"

#include <thread>

#include <unistd.h>

namespace velt {

bool PipeClient::connect(const std::function<bool()>& controlExists)
{
    const auto deadline = std::chrono::steady_clock::now() + pipeTimeout;
    while (!(socket_ = platform::LocalSocket::connect(appletPipeName(getpid())))) {
        if (!controlExists() || std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Anyone can take the pipe's name first, and what comes through it is run as this user.
    const auto server = socket_->peer();
    return server && server->user == geteuid();
}

PipeClient::File PipeClient::receive()
{
    File file;
    if (socket_->read(std::as_writable_bytes(std::span(&file.size, 1)), never_) && file.size != 0)
        file.bytes.reset(static_cast<u8*>(std::malloc(file.size)));
    // A size of 0, a failed allocation and a broken read all end here as an empty File.
    if (!file.bytes || !socket_->read(std::as_writable_bytes(std::span(file.bytes.get(), file.size)), never_))
        return {};
    return file;
}

PipeClient::File PipeClient::request(const std::u16string& location)
{
    // The terminating zero is sent too, so the empty location still puts two bytes on the wire.
    const bool sent = socket_->write(std::as_bytes(std::span(location.c_str(), location.size() + 1)), never_);
    return sent && !location.empty() ? receive() : File();
}

} // namespace velt
