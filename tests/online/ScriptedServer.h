#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backends/online/HttpTransport.h"

namespace twintilt::testing {

// A transport whose server is a function of the request: each answer is handed back at the next
// Poll (a handler returning status -1 never answers, as an unreachable server that holds the
// connection). Every request is kept.
class ScriptedServer : public HttpTransport {
public:
    static constexpr int kNoAnswer = -1;
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    Handler handler;
    std::vector<HttpRequest> requests;

    void Send(HttpRequest request, Done done) override {
        requests.push_back(request);
        HttpResponse response = handler(request);
        if (response.status == kNoAnswer) return;
        due.emplace_back(std::move(done), std::move(response));
    }
    void Poll() override {
        std::deque<std::pair<Done, HttpResponse>> now;
        now.swap(due);
        for (auto& [done, response] : now) done(std::move(response));
    }

    [[nodiscard]] int Count(const std::string& method, const std::string& pathStart) const {
        int count = 0;
        for (const HttpRequest& request : requests)
            count += request.method == method && request.path.rfind(pathStart, 0) == 0 ? 1 : 0;
        return count;
    }

private:
    std::deque<std::pair<Done, HttpResponse>> due;
};

}  // namespace twintilt::testing
