// An HTTP server on the loopback interface, whose answers a test gives byte for byte.
#pragma once

#include "platform/Descriptor.h"

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace velt::test {

class WebServer {
public:
    WebServer();
    ~WebServer();

    /// The start of its URLs: http://127.0.0.1:PORT.
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // What a path answers from now on. Any other is not found.
    void serve(const std::string& path, const std::string& content) { answer(path, "200 OK", content); }
    void redirect(const std::string& path, const std::string& target);
    void answer(const std::string& path, const std::string& status, const std::string& content);
    /// Both promise more than this content. The first then closes the connection, and the second falls silent.
    void breakOff(const std::string& path, const std::string& content);
    void stall(const std::string& path, const std::string& content);

    /// The paths that were asked for, in order.
    std::vector<std::string> requests() const;
    /// Whether a client still waits for a stalled answer.
    bool hasWaitingClient() const;

private:
    struct Answer {
        std::string bytes;
        bool staysOpen;
    };

    void set(const std::string& path, Answer answer);
    void handle(platform::Descriptor client);

    platform::Descriptor listener_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requests_;
    std::vector<platform::Descriptor> stalled_;
    platform::Event stop_;
    std::thread thread_;
};

} // namespace velt::test
