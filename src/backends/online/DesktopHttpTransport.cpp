/*
 * Runs HTTP requests on one worker thread and hands the answers to the thread that polls. Send
 * queues a request in waiting, Work takes it out and exchanges it with the server, and Poll
 * collects the result from finished. One mutex guards both queues, the unfinished count and the
 * stop flag, and it is released during network traffic and callbacks.
 */
#include "backends/online/DesktopHttpTransport.h"

#include <httplib.h>

#include <cctype>

namespace twintilt {

// The worker starts here and uses the other members at once, so it has to stay the last one
// declared.
DesktopHttpTransport::DesktopHttpTransport(std::string origin, bool lockstep)
    : server(std::move(origin)), waitsInPoll(lockstep), worker([this] { Work(); }) {}

DesktopHttpTransport::~DesktopHttpTransport() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    // The stop flag is read between exchanges, so this waits for one already under way.
    worker.join();
}

void DesktopHttpTransport::Send(HttpRequest request, Done done) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        waiting.emplace_back(std::move(request), std::move(done));
        ++unfinished;
    }
    changed.notify_all();
}

void DesktopHttpTransport::Poll() {
    if (waitsInPoll) (void)WaitUntilFinished(std::chrono::seconds(kAnswerSeconds));
    std::vector<std::pair<Done, HttpResponse>> answers;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        answers.swap(finished);
    }
    // The mutex is free again here, so a callback may call Send without locking itself out.
    for (auto& [done, response] : answers) {
        if (done) done(std::move(response));
    }
}

bool DesktopHttpTransport::WaitUntilFinished(std::chrono::milliseconds patience) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, patience, [this] { return unfinished == 0; });
}

HttpResponse DesktopHttpTransport::Exchange(const HttpRequest& request) const {
    httplib::Client client(server);
    client.set_connection_timeout(kConnectSeconds, 0);
    client.set_read_timeout(kAnswerSeconds, 0);
    client.set_write_timeout(kAnswerSeconds, 0);
    httplib::Headers headers;
    if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
    const std::string type = request.contentType.empty() ? "application/json" : request.contentType;
    httplib::Result result = request.method == "GET" ? client.Get(request.path, headers)
                             : request.method == "PUT"
                                 ? client.Put(request.path, headers, request.body, type)
                                 : client.Post(request.path, headers, request.body, type);
    // Without a result there is no HTTP status, so 0 and the library's error text stand in.
    if (!result) return {0, {}, httplib::to_string(result.error()), {}};
    HttpResponse response{result->status, result->body, {}, {}};
    for (const auto& [name, value] : result->headers) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        response.headers.emplace_back(std::move(lower), value);
    }
    return response;
}

void DesktopHttpTransport::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        changed.wait(lock, [this] { return stopping || !waiting.empty(); });
        if (stopping) return;
        auto [request, done] = std::move(waiting.front());
        waiting.pop_front();
        lock.unlock();
        HttpResponse response = Exchange(request);
        lock.lock();
        finished.emplace_back(std::move(done), std::move(response));
        --unfinished;
        // The worker and a lockstep Poll wait on the same condition variable, hence notify_all.
        // The answer is stored before the count drops, so a count of zero means Poll will find it.
        changed.notify_all();
    }
}

}  // namespace twintilt
