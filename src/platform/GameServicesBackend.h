#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace twintilt {

// What a Device offers behind the game-services client. `answer` may be called at any later time
// (or never); the client queues it for the frame loop.
class GameServicesBackend {
public:
    virtual ~GameServicesBackend() = default;
    virtual void Activate() = 0;
    virtual void SignIn(std::function<void(bool success)> answer) = 0;
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId,
                             std::function<void(bool success)> answer) = 0;
    virtual void ShowLeaderboard() = 0;
    // The best score this player has stored on that board (hundredths of a second), or none;
    // asked once a session, so it may read a local file but must not wait on a network.
    [[nodiscard]] virtual std::optional<std::int64_t> BestScore(std::string_view leaderboardId) = 0;
};

}  // namespace twintilt
