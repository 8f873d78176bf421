#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Storage.h"

namespace twintilt::server {

// The worker processes that re-run replays: the server's own program in worker mode, started
// directly (no shell), one replay at a time each, so the game's class-wide state is never shared.
// One that dies is replaced and what it was running goes back to the queue.
class WorkerPool {
public:
    struct Options {
        std::filesystem::path program;  // the server's executable
        std::string database;
        std::filesystem::path dataDirectory;
        bool clockCheck = true;
        int count = 1;
    };

    // Throws std::runtime_error when a worker cannot be started.
    WorkerPool(Options options, Storage& storage);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    [[nodiscard]] std::vector<pid_t> Workers();

private:
    pid_t Spawn();
    void Watch();

    Options options;
    Storage& storage;
    std::mutex mutex;
    std::vector<pid_t> workers;
    std::atomic<bool> stopping{false};
    std::thread watcher;
};

}  // namespace twintilt::server
