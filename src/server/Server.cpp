#include "server/Server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/Log.h"

namespace twintilt::server {

namespace {

void ErrorBody(httplib::Response& response, const std::string& message) {
    response.set_content(nlohmann::json{{"error", message}}.dump(), "application/json");
}

}  // namespace

Server::Server(const ServerOptions& options)
    : storage(OpenStorage(options.database)),
      api(std::make_unique<Api>(
          *storage, options.limits,
          options.site ? std::optional<StaticSite>(StaticSite(*options.site)) : std::nullopt)),
      http(std::make_unique<httplib::Server>()) {
    Log("storage: " + DescribeStorage(options.database));
    if (!options.clockCheck)
        Log("the clock check is OFF (--skip-clock-check): replays faster than real time pass");
    const int threads = options.threads;
    http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http->set_payload_max_length(options.maxBodyBytes);
    // A client that keeps its connection is not made to connect again every five requests.
    http->set_keep_alive_max_count(1000);
    // A kept connection the server closes just as the client sends on it fails that request: on a
    // loaded machine five seconds (the library's default) came too close to the clients' pauses.
    http->set_keep_alive_timeout(30);
    http->set_read_timeout(30, 0);
    // Not the library's default, which shares the port with any other server already on it: a second
    // server must fail to start instead of taking half the requests.
    http->set_socket_options([this](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        int none = -1;
        listening.compare_exchange_strong(none, socket);  // the first socket made is the listening one
    });
    const std::size_t maxBody = options.maxBodyBytes;
    http->set_error_handler([maxBody](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        if (response.status == 413) {
            ErrorBody(response, "the request's body is larger than " + std::to_string(maxBody) + " bytes");
        } else if (response.status == 404) {
            ErrorBody(response, "no such path");
        } else {
            ErrorBody(response, "the request was refused (HTTP " + std::to_string(response.status) + ")");
        }
    });
    http->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr thrown) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception& failure) {
                what = failure.what();
            } catch (...) {
            }
            Log("request " + request.method + " " + request.path + " failed: " + what);
            response.status = 500;
            ErrorBody(response, "internal error");
        });
    api->Register(*http);

    port = options.port == 0 ? http->bind_to_any_port(options.host)
                             : (http->bind_to_port(options.host, options.port) ? options.port : -1);
    if (port < 0) {
        throw std::runtime_error("cannot listen on " + options.host + ":" + std::to_string(options.port));
    }
    // The library listens with a backlog of a handful: a burst of new connections overflows it, and
    // the clients whose connection the kernel dropped wait seconds to retry or fail. Listening again
    // on the bound socket only raises the backlog.
    if (listening >= 0) ::listen(listening.load(), SOMAXCONN);
    pool = std::make_unique<WorkerPool>(
        WorkerPool::Options{options.workerProgram, options.database, options.dataDirectory,
                            options.clockCheck, options.workers},
        *storage);
    if (options.site) Log("serving the web build from " + options.site->string());
}

Server::~Server() {
    Stop();
    pool.reset();
}

void Server::Serve() { http->listen_after_bind(); }

void Server::Stop() { http->stop(); }

}  // namespace twintilt::server
