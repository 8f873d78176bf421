#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twintilt {

class GameServicesBackend;

// The game-services client. Answers from the backend are queued and delivered on the frame loop
// at the start of a later frame than the call, never inside the call; an answer that arrives
// while answers are being delivered waits for the next frame. The backend must not answer after
// this client is gone.
class GameServices {
public:
    explicit GameServices(GameServicesBackend& backend) : service(&backend) {}

    void Activate();
    void Authenticate(std::function<void(bool success)> callback);
    void ReportScore(std::int64_t score, std::string_view leaderboardId,
                     std::function<void(bool success)> callback);
    void ShowLeaderboardUI();
    // The stored best on that board, in hundredths of a second; none before the first score.
    [[nodiscard]] std::optional<std::int64_t> BestScore(std::string_view leaderboardId);
    // The seed of the run the backend handed out for the next daily or ordinary session, or none.
    [[nodiscard]] std::optional<std::uint64_t> RunSeed(bool daily);

    // Engine: deliver the answers that arrived before this frame.
    void DeliverAnswers();

private:
    struct Answer {
        std::function<void(bool)> callback;
        bool success;
    };
    GameServicesBackend* service;
    std::vector<Answer> arrived;
    std::vector<Answer> delivering;
};

}  // namespace twintilt
