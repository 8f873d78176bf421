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
// while answers are being delivered waits for the next frame. A sign-in with no answer after
// kSignInPatience of frame time counts as failed (so an unreachable server never holds the
// splash), and its late answer is dropped. The backend must not answer after this client is gone.
class GameServices {
public:
    static constexpr float kSignInPatience = 5.0f;  // seconds of raw frame time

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
    // Whether scores of a run whose sign-in failed still reach a (local) board.
    [[nodiscard]] bool KeepsScoresSignedOut() const;

    // Engine: deliver the answers that arrived before this frame, whose raw time is `frameSeconds`
    // (it counts towards the sign-in's patience).
    void DeliverAnswers(float frameSeconds = 0.0f);

private:
    struct Answer {
        std::function<void(bool)> callback;
        bool success;
    };
    GameServicesBackend* service;
    std::vector<Answer> arrived;
    std::vector<Answer> delivering;
    // The sign-in still waited for: its callback, the frame time waited so far, and which call it
    // is, so that the answer of a sign-in given up on is known when it comes late.
    std::function<void(bool)> signInWaiting;
    double signInWaited = 0.0;  // summed in double so 300 frames of 1/60 s make 5 s
    std::uint32_t signInCalls = 0;
};

}  // namespace twintilt
