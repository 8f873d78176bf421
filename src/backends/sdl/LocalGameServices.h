#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "backends/sdl/LeaderboardView.h"
#include "platform/GameServicesBackend.h"

namespace twintilt {

class SqliteLeaderboard;

// The desktop's game services: a local player, signed in unless the game runs offline, and the
// scores kept by a SqliteLeaderboard the caller owns (and keeps alive). Answers are given inside
// the call; the engine's client holds them for the frame loop. No window calls: the window draws
// View() while LeaderboardShown() and calls CloseLeaderboard() on a touch.
class LocalGameServices : public GameServicesBackend {
public:
    static constexpr int kRowsShown = 10;

    LocalGameServices(SqliteLeaderboard& leaderboard, bool runsOffline);

    // The run's random seed, stored with its scores.
    void SetSeed(std::uint64_t seed) { runSeed = seed; }

    // Around each report: `keepReplay` names the replay file to store with the score (asked only
    // when the score can be stored), `answered` hears every report's answer with that file.
    struct ReportHooks {
        std::function<std::string(std::int64_t score)> keepReplay;
        std::function<void(bool stored, const std::string& replay)> answered;
    };
    void SetReportHooks(ReportHooks hooks) { reportHooks = std::move(hooks); }

    void Activate() override;
    // Succeeds unless offline.
    void SignIn(std::function<void(bool success)> answer) override;
    // Fails unless signed in and the leaderboard stores the score.
    void ReportScore(std::int64_t score, std::string_view leaderboardId,
                     std::function<void(bool success)> answer) override;
    // Reads the best runs into View() and shows the screen.
    void ShowLeaderboard() override;
    void CloseLeaderboard() { shown = false; }

    [[nodiscard]] bool SignedIn() const { return signedIn; }
    [[nodiscard]] bool LeaderboardShown() const { return shown; }
    [[nodiscard]] const LeaderboardView& View() const { return view; }

    // Hundredths of a second as seconds with two decimals: 12345 -> "123.45".
    [[nodiscard]] static std::string FormatScore(std::int64_t hundredths);
    // "2024-05-01T12:34:56Z" -> "2024-05-01 12:34"; a date in any other form shows as "?".
    [[nodiscard]] static std::string FormatDate(std::string_view iso);

private:
    SqliteLeaderboard* scores;
    bool offline;
    bool signedIn = false;
    bool shown = false;
    std::uint64_t runSeed = 0;
    ReportHooks reportHooks;
    LeaderboardView view;
};

}  // namespace twintilt
