#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace twintilt {

struct LeaderboardView;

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

    // A backend whose leaderboard the game draws itself: the board to draw while it is open, else
    // null. The game's leaderboard screen draws it and closes it on a touch.
    [[nodiscard]] virtual const LeaderboardView* OpenLeaderboard() const { return nullptr; }
    virtual void CloseLeaderboard() {}
    // Once after every frame: work that had to wait (a score row behind another program's lock)
    // is tried again.
    virtual void AfterFrame() {}
    // The seed a backend has a run ticket for (an online board hands out runs before sessions),
    // or none.
    virtual std::optional<std::uint64_t> RunSeed(bool /*daily*/) { return std::nullopt; }
};

}  // namespace twintilt
