#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/online/HttpTransport.h"

namespace twintilt {

// The browser's requests: the page's own origin only (paths are sent as they are, so the browser
// resolves them against the address that served the page), through emscripten's fetch. Answers
// are kept until Poll hands them on. A request gets kAnswerSeconds.
class FetchHttpTransport : public HttpTransport {
public:
    static constexpr unsigned long kAnswerMilliseconds = 15000;

    FetchHttpTransport() = default;
    FetchHttpTransport(const FetchHttpTransport&) = delete;
    FetchHttpTransport& operator=(const FetchHttpTransport&) = delete;

    void Send(HttpRequest request, Done done) override;
    void Poll() override;

    // One request in flight: what fetch reads until it is done, and where its answer goes.
    struct InFlight {
        FetchHttpTransport* transport = nullptr;
        HttpRequest request;
        std::string authorization;
        std::vector<const char*> headers;
        Done done;
    };
    void Finished(InFlight* flight, HttpResponse response);

private:
    std::vector<std::pair<Done, HttpResponse>> finished;
};

}  // namespace twintilt
