/*
 * Sends requests through emscripten's asynchronous fetch and keeps the answers until the next
 * Poll. Send puts everything fetch has to read into a heap-allocated InFlight, whose pointer
 * travels as userData. Answered turns the outcome, success or error, into an HttpResponse and
 * passes it to Finished, which queues it and frees the InFlight.
 */
#include "backends/online/FetchHttpTransport.h"

#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>
#include <string>

namespace twintilt {

namespace {

void Answered(emscripten_fetch_t* fetch) {
    auto* flight = static_cast<FetchHttpTransport::InFlight*>(fetch->userData);
    HttpResponse response;
    response.status = static_cast<int>(fetch->status);
    if (fetch->data != nullptr) response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    if (response.status == 0) response.failure = "the server cannot be reached";
    // One byte more than the reported length, for the terminating null.
    std::string headers(emscripten_fetch_get_response_headers_length(fetch) + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    char** pairs = emscripten_fetch_unpack_response_headers(headers.c_str());
    // The unpacked list alternates name and value and ends with a null pointer.
    for (char** pair = pairs; pair != nullptr && pair[0] != nullptr && pair[1] != nullptr; pair += 2) {
        std::string name = pair[0];
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        response.headers.emplace_back(std::move(name), pair[1]);
    }
    if (pairs != nullptr) emscripten_fetch_free_unpacked_response_headers(pairs);
    // Closing releases the fetch and its data, so body and headers were copied out first.
    emscripten_fetch_close(fetch);
    flight->transport->Finished(flight, std::move(response));
}

}  // namespace

void FetchHttpTransport::Send(HttpRequest request, Done done) {
    // The header list points into this object's own strings, so they must not change or move until
    // Finished deletes it.
    auto* flight = new InFlight{this, std::move(request), {}, {}, std::move(done)};
    if (!flight->request.token.empty()) {
        flight->authorization = "Bearer " + flight->request.token;
        flight->headers.insert(flight->headers.end(), {"Authorization", flight->authorization.c_str()});
    }
    if (!flight->request.contentType.empty()) {
        flight->headers.insert(flight->headers.end(), {"Content-Type", flight->request.contentType.c_str()});
    }
    flight->headers.push_back(nullptr);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    // The initialised attributes are zeroed, so copying one byte less than the size keeps the
    // method terminated.
    std::strncpy(attributes.requestMethod, flight->request.method.c_str(),
                 sizeof attributes.requestMethod - 1);
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = kAnswerMilliseconds;
    attributes.requestHeaders = flight->headers.data();
    attributes.requestData = flight->request.body.data();
    attributes.requestDataSize = flight->request.body.size();
    attributes.userData = flight;
    attributes.onsuccess = Answered;
    attributes.onerror = Answered;
    emscripten_fetch(&attributes, flight->request.path.c_str());
}

void FetchHttpTransport::Finished(InFlight* flight, HttpResponse response) {
    finished.emplace_back(std::move(flight->done), std::move(response));
    delete flight;
}

void FetchHttpTransport::Poll() {
    std::vector<std::pair<Done, HttpResponse>> answers;
    // Swapped out first, so answers queued while callbacks run wait for the next Poll instead of
    // changing the vector being walked.
    answers.swap(finished);
    for (auto& [done, response] : answers) {
        if (done) done(std::move(response));
    }
}

}  // namespace twintilt
