#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace twintilt {

// Verifies kept replays in the background: each one is re-run by a child process, `twintilt
// replay FILE`, which marks its leaderboard entry verified when the re-run's time equals the
// recorded score. The frame loop never waits for it; Reap() collects children that are done.
class ReplayVerifier {
public:
    using WarningSink = std::function<void(const std::string&)>;

    ReplayVerifier(std::filesystem::path dataDirectory, std::filesystem::path leaderboard, WarningSink warn);
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;
    // Children still running finish on their own.
    ~ReplayVerifier() = default;

    void Verify(const std::filesystem::path& replay);
    void Reap();

private:
    std::filesystem::path data;
    std::filesystem::path database;
    WarningSink warning;
    std::vector<pid_t> running;
};

}  // namespace twintilt
