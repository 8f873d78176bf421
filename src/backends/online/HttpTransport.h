#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace twintilt {

// One request to the game's server, relative to its origin ("/v1/runs"). `token`, when set, goes
// in the Authorization header and nowhere else (never into a log).
struct HttpRequest {
    std::string method;  // "GET", "POST", "PUT"
    std::string path;
    std::string body;
    std::string contentType;
    std::string token;
};

// What came back: the status, or 0 with `failure` saying why when no answer came at all (no
// connection, a time-out).
struct HttpResponse {
    int status = 0;
    std::string body;
    std::string failure;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case

    [[nodiscard]] std::optional<std::string> Header(const std::string& lowerCaseName) const {
        for (const auto& [name, value] : headers) {
            if (name == lowerCaseName) return value;
        }
        return std::nullopt;
    }
};

// Sends requests to one server without blocking the frame. `done` is called later on the thread
// that calls Poll (the frame loop), never inside Send; requests are answered in any order.
class HttpTransport {
public:
    using Done = std::function<void(HttpResponse)>;

    virtual ~HttpTransport() = default;
    virtual void Send(HttpRequest request, Done done) = 0;
    // Once a frame: hands finished requests to their `done`.
    virtual void Poll() = 0;
};

}  // namespace twintilt
