/*
 * Answers HTTP requests on a thread of its own, one client after another. The thread reads a
 * request up to its blank line, notes the path, and sends the bytes that the map holds for it, or
 * a 404. The mutex guards the answers, the paths and the stalled clients, which the test's thread
 * uses meanwhile. One event ends both the wait for a connection and the wait for a request.
 */
#include "WebServer.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <netinet/in.h>
#include <sys/socket.h>

namespace velt::test {
namespace {

using platform::Readiness;

std::string response(const std::string& status, const std::string& content, std::size_t missing = 0)
{
    // With `missing` at 1, the content "abc" is announced as 4 bytes, so a client that has it all
    // still expects one more.
    return "HTTP/1.1 " + status +
           "\r\nConnection: close\r\nContent-Length: " + std::to_string(content.size() + missing) + "\r\n\r\n" +
           content;
}

} // namespace

WebServer::WebServer() : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    setenv("no_proxy", "*", 1);
    sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    const int socket = listener_.number();
    // Port 0 lets the system choose a free port, which getsockname then writes into the address.
    if (bind(socket, generic, size) != 0 || listen(socket, SOMAXCONN) != 0 || getsockname(socket, generic, &size) != 0)
        throw std::runtime_error("no port for the web server");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, socket] {
        while (waitUntilReady(socket, Readiness::ToRead, stop_))
            handle(platform::Descriptor(accept4(socket, nullptr, nullptr, SOCK_CLOEXEC)));
    });
}

WebServer::~WebServer()
{
    stop_.set();
    thread_.join();
}

void WebServer::answer(const std::string& path, const std::string& status, const std::string& content)
{
    set(path, {response(status, content), false});
}

void WebServer::redirect(const std::string& path, const std::string& target)
{
    // The status goes into the response as it is, so it can carry a header line along.
    answer(path, "302 Found\r\nLocation: " + target, "moved");
}

void WebServer::breakOff(const std::string& path, const std::string& content)
{
    set(path, {response("200 OK", content, 1), false});
}

void WebServer::stall(const std::string& path, const std::string& content)
{
    set(path, {response("200 OK", content, 1), true});
}

void WebServer::set(const std::string& path, Answer answer)
{
    const std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
}

std::vector<std::string> WebServer::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

bool WebServer::hasWaitingClient() const
{
    const std::lock_guard lock(mutex_);
    return std::ranges::any_of(stalled_, [this](const platform::Descriptor& client) {
        // A client that hangs up makes its socket readable, so one with nothing to read is still
        // waiting.
        return !waitUntilReady(client.number(), Readiness::ToRead, stop_, std::chrono::milliseconds(0));
    });
}

void WebServer::handle(platform::Descriptor client)
{
    std::string request;
    for (char next = 0; !request.ends_with("\r\n\r\n"); request += next)
        if (!waitUntilReady(client.number(), Readiness::ToRead, stop_) || recv(client.number(), &next, 1, 0) != 1)
            return;
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);

    std::unique_lock lock(mutex_);
    requests_.push_back(path);
    // The answer is a copy, since the lock is released while sending, which may block, and `set`
    // may replace the entry meanwhile.
    const Answer answer = answers_.contains(path) ? answers_[path] : Answer{response("404 Not Found", "no"), false};
    lock.unlock();
    send(client.number(), answer.bytes.data(), answer.bytes.size(), MSG_NOSIGNAL);
    lock.lock();
    if (answer.staysOpen)
        stalled_.push_back(std::move(client));
}

} // namespace velt::test
