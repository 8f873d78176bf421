#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "server/Api.h"
#include "server/Storage.h"
#include "server/WorkerPool.h"

namespace httplib {
class Server;
}

namespace twintilt::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port
    std::string database;
    int workers = 2;
    int threads = 32;  // connections served at once
    std::filesystem::path dataDirectory;
    std::optional<std::filesystem::path> site;
    bool clockCheck = true;
    std::size_t maxBodyBytes = 8 << 20;
    ApiLimits limits;
    std::filesystem::path workerProgram;
};

// The whole server: storage, workers and HTTP. Binds in the constructor, so the port is known
// before requests are served.
class Server {
public:
    // Throws std::runtime_error (SqlError among them) when it cannot start.
    explicit Server(const ServerOptions& options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    [[nodiscard]] int Port() const { return port; }
    [[nodiscard]] Storage& Store() { return *storage; }
    [[nodiscard]] WorkerPool& Workers() { return *pool; }
    // Serves until Stop(), from any thread.
    void Serve();
    void Stop();

private:
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Api> api;
    std::unique_ptr<httplib::Server> http;
    std::unique_ptr<WorkerPool> pool;
    int port = 0;
    std::atomic<int> listening{-1};  // the listening socket, once bound
};

}  // namespace twintilt::server
