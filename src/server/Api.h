#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/RateLimiter.h"
#include "server/StaticSite.h"
#include "server/Storage.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace twintilt::server {

struct ApiLimits {
    int submissionsPerMinutePerPlayer = 10;
    int submissionsPerMinutePerAddress = 30;
};

// The /v1/ routes: players, runs, submissions and boards, JSON in and out, each error a 4xx with
// {"error": message}. Other paths are the web build's files when a site folder is given.
class Api {
public:
    Api(Storage& storage, ApiLimits limits, std::optional<StaticSite> site);

    void Register(httplib::Server& http);

private:
    std::optional<std::int64_t> Authenticate(const httplib::Request& request, httplib::Response& response);
    void CreatePlayer(const httplib::Request& request, httplib::Response& response);
    void SetName(const httplib::Request& request, httplib::Response& response);
    void CreateRun(const httplib::Request& request, httplib::Response& response);
    void Submit(const httplib::Request& request, httplib::Response& response);
    void SubmissionStatus(const httplib::Request& request, httplib::Response& response);
    void Board(const httplib::Request& request, httplib::Response& response);
    void AroundMe(const httplib::Request& request, httplib::Response& response);
    void SiteFile(const httplib::Request& request, httplib::Response& response);

    Storage& storage;
    std::optional<StaticSite> site;
    RateLimiter perPlayer;
    RateLimiter perAddress;
};

}  // namespace twintilt::server
