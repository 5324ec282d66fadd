// A page's address, and the rule of what the page may reach: its own origin, that is the same scheme, host and port.
// A page that is a file may reach the ordinary files in its folder and below.
#pragma once

#include <optional>
#include <string>

namespace velt {

class Page {
public:
    /// None unless the address is an http, https or file URL.
    static std::optional<Page> at(const std::string& address);

    /// The absolute URL of a location, which may be relative to the page. None when the page may not reach it.
    std::optional<std::string> resolve(const std::string& location) const;

private:
    explicit Page(std::string address) : address_(std::move(address)) {}

    std::string address_;
};

} // namespace velt
