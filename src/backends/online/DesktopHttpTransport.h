#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backends/online/HttpTransport.h"

namespace twintilt {

// The desktop's requests: sent one after another by a thread of their own (cpp-httplib), their
// answers handed back on the thread that calls Poll. A connection gets kConnectSeconds, an answer
// kAnswerSeconds. Requests not finished when this object goes are dropped unanswered.
class DesktopHttpTransport : public HttpTransport {
public:
    static constexpr int kConnectSeconds = 5;
    static constexpr int kAnswerSeconds = 15;

    // `origin` as ServerOrigin gives it. In `lockstep` Poll first waits for the requests out to
    // finish (up to kAnswerSeconds more), so a headless game's frames never outrun the server.
    explicit DesktopHttpTransport(std::string origin, bool lockstep = false);
    ~DesktopHttpTransport() override;
    DesktopHttpTransport(const DesktopHttpTransport&) = delete;
    DesktopHttpTransport& operator=(const DesktopHttpTransport&) = delete;

    void Send(HttpRequest request, Done done) override;
    void Poll() override;

private:
    bool WaitUntilFinished(std::chrono::milliseconds patience);
    void Work();
    [[nodiscard]] HttpResponse Exchange(const HttpRequest& request) const;

    std::string server;
    bool waitsInPoll;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<HttpRequest, Done>> waiting;
    std::vector<std::pair<Done, HttpResponse>> finished;
    std::size_t unfinished = 0;
    bool stopping = false;
    std::thread worker;
};

}  // namespace twintilt
