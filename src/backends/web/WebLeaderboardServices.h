#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "backends/web/WebLeaderboard.h"
#include "platform/GameServicesBackend.h"
#include "platform/LeaderboardDisplay.h"

namespace twintilt {

// The browser's game services: a local player, signed in unless the page plays offline, and the
// best times of a WebLeaderboard the caller owns (and keeps alive). A score is answered at once,
// when its file is written. No drawing: the page draws View() while LeaderboardShown() and calls
// CloseLeaderboard() on a touch, as the desktop does.
class WebLeaderboardServices : public GameServicesBackend, public LeaderboardDisplay {
public:
    static constexpr int kRowsShown = 10;

    WebLeaderboardServices(WebLeaderboard& leaderboard, bool runsOffline);

    // Hears every report, with whether its time was stored, before the report is answered (the
    // page keeps the session's replay there).
    void SetReportHook(std::function<void(std::int64_t score, bool stored)> hook) {
        reported = std::move(hook);
    }

    void Activate() override;
    // Succeeds unless offline.
    void SignIn(std::function<void(bool success)> answer) override;
    // Fails unless signed in and the board stores the score.
    void ReportScore(std::int64_t score, std::string_view leaderboardId,
                     std::function<void(bool success)> answer) override;
    // Reads the best runs into View() and shows the screen.
    void ShowLeaderboard() override;
    void CloseLeaderboard() override { shown = false; }
    // The board's best run; none when it is empty or not kept.
    [[nodiscard]] std::optional<std::int64_t> BestScore(std::string_view leaderboardId) override;

    [[nodiscard]] bool SignedIn() const { return signedIn; }
    [[nodiscard]] bool LeaderboardShown() const override { return shown; }
    [[nodiscard]] const LeaderboardView& View() const override { return view; }

private:
    WebLeaderboard* scores;
    std::function<void(std::int64_t score, bool stored)> reported;
    bool offline;
    bool signedIn = false;
    bool shown = false;
    LeaderboardView view;
};

}  // namespace twintilt
