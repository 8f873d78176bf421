/*
 * Counts events per key in a mutex-guarded table of one-minute windows.
 */
#include "server/RateLimiter.h"

namespace twintilt::server {

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    if (limit <= 0) return true;
    const std::lock_guard lock(mutex);
    constexpr auto kWindow = std::chrono::minutes(1);
    if (now - lastSweep > kWindow) {
        std::erase_if(windows, [&](const auto& entry) { return now - entry.second.start >= kWindow; });
        lastSweep = now;
    }
    Window& window = windows[key];
    if (window.count == 0 || now - window.start >= kWindow) window = {now, 0};
    // A refused event is not counted and does not move the window: with a limit of 3, a fourth
    // event fails until a minute after the first.
    if (window.count >= limit) return false;
    ++window.count;
    return true;
}

}  // namespace twintilt::server
