#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameServicesBackend.h"

namespace twintilt {

// Scripted game services: sign-in and score reports answer success, failure or never, after a set
// number of frames (counted by Tick, once per frame). Every call is recorded. A report without
// an answer callback is recorded and answered to no one.
class HeadlessGameServices : public GameServicesBackend {
public:
    enum class Answer { Success, Failure, Never };

    Answer signInAnswer = Answer::Success;
    Answer reportAnswer = Answer::Success;
    int answerDelayFrames = 1;
    std::optional<std::int64_t> bestScore;  // what BestScore answers, hundredths of a second
    bool keepsScoresSignedOut = false;      // what KeepsScoresSignedOut answers
    // What RunSeed answers for a daily and for an ordinary session.
    std::optional<std::uint64_t> dailyRunSeed;
    std::optional<std::uint64_t> ordinaryRunSeed;

    struct Call {
        std::string what;  // "activate", "signIn", "reportScore", "showLeaderboard"
        std::int64_t score = 0;
        std::string leaderboardId;
    };
    std::vector<Call> calls;
    std::function<void(const Call&)> onCall;

    void Activate() override;
    void SignIn(std::function<void(bool)> answer) override;
    void ReportScore(std::int64_t score, std::string_view leaderboardId,
                     std::function<void(bool)> answer) override;
    void ShowLeaderboard() override;
    [[nodiscard]] std::optional<std::int64_t> BestScore(std::string_view) override { return bestScore; }
    [[nodiscard]] bool KeepsScoresSignedOut() const override { return keepsScoresSignedOut; }
    std::optional<std::uint64_t> RunSeed(bool daily) override {
        return daily ? dailyRunSeed : ordinaryRunSeed;
    }

    // Called by the device at the start of each frame: answers that fall due are given.
    void Tick();

private:
    void Record(Call call);
    void Schedule(Answer answer, std::function<void(bool)> callback);

    struct Pending {
        int framesLeft;
        bool success;
        std::function<void(bool)> callback;
    };
    std::vector<Pending> pending;
};

}  // namespace twintilt
