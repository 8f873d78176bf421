#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace twintilt::server {

// At most `perMinute` events per key in any minute-long window that starts at the key's first event
// (0: no limit). Keys idle for a minute are forgotten, so the table stays small.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(int perMinute) : limit(perMinute) {}

    // Counts the event; false when the key already had its limit in this window.
    bool Allow(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Window {
        Clock::time_point start;
        int count = 0;
    };

    int limit;
    std::mutex mutex;
    std::unordered_map<std::string, Window> windows;
    Clock::time_point lastSweep;
};

}  // namespace twintilt::server
