#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "backends/sdl/SqliteLeaderboard.h"
#include "platform/GameServicesBackend.h"
#include "platform/LeaderboardDisplay.h"
#include "platform/ScoreText.h"

namespace twintilt {

// The desktop's game services: a local player, signed in unless the game runs offline, and the
// scores kept by a SqliteLeaderboard the caller owns (and keeps alive). A score is answered once
// its row is written: while another program holds the leaderboard locked, the row waits and is
// tried again by RetryPendingReports() on later frames and FinishPendingReports() at exit. The
// engine's client holds answers for the frame loop. No window calls: the window draws View()
// while LeaderboardShown() and calls CloseLeaderboard() on a touch.
class LocalGameServices : public GameServicesBackend, public LeaderboardDisplay {
public:
    static constexpr int kRowsShown = 10;
    // Waiting rows are tried no more often than this, so a held lock costs few frames their
    // busy timeout.
    static constexpr std::chrono::milliseconds kRetryGap{250};

    // `warn` hears of scores that wait for a lock or are lost to it.
    LocalGameServices(SqliteLeaderboard& leaderboard, bool runsOffline,
                      SqliteLeaderboard::WarningSink warn = {},
                      std::chrono::milliseconds retryGap = kRetryGap);

    // The run's random seed, stored with its scores.
    void SetSeed(std::uint64_t seed) { runSeed = seed; }

    // Around each report: `keepReplay` names the replay file to store with the score (asked only
    // when the score can be stored), `answered` hears every report's answer with that file, in
    // report order, once it is known.
    struct ReportHooks {
        std::function<std::string(std::int64_t score)> keepReplay;
        std::function<void(bool stored, const std::string& replay)> answered;
    };
    void SetReportHooks(ReportHooks hooks) { reportHooks = std::move(hooks); }

    void Activate() override;
    // Succeeds unless offline.
    void SignIn(std::function<void(bool success)> answer) override;
    // Fails unless signed in and the leaderboard stores the score; answered once the row is
    // written, which may be frames later.
    void ReportScore(std::int64_t score, std::string_view leaderboardId,
                     std::function<void(bool success)> answer) override;
    // Reads the best runs into View() and shows the screen.
    void ShowLeaderboard() override;
    void CloseLeaderboard() override { shown = false; }
    // The board's best run; none when it is empty, locked or not kept.
    [[nodiscard]] std::optional<std::int64_t> BestScore(std::string_view leaderboardId) override;

    // Once a frame: writes the waiting rows, oldest first, when the retry gap has passed.
    void RetryPendingReports();
    // At exit: keeps trying the waiting rows for up to `patience`, then fails those left (their
    // replays stay on disk).
    void FinishPendingReports(std::chrono::milliseconds patience);
    [[nodiscard]] std::size_t PendingReports() const { return pending.size(); }

    [[nodiscard]] bool SignedIn() const { return signedIn; }
    [[nodiscard]] bool LeaderboardShown() const override { return shown; }
    [[nodiscard]] const LeaderboardView& View() const override { return view; }

    // "2024-05-01T12:34:56Z" -> "2024-05-01 12:34"; a date in any other form shows as "?".
    [[nodiscard]] static std::string FormatDate(std::string_view iso);

private:
    struct PendingReport {
        SqliteLeaderboard::NewRun run;
        std::function<void(bool success)> answer;
    };
    // Writes waiting rows in report order until one has to wait again.
    void WritePending();
    void Answer(PendingReport& report, bool stored);

    SqliteLeaderboard* scores;
    bool offline;
    SqliteLeaderboard::WarningSink warning;
    std::chrono::milliseconds gap;
    std::chrono::steady_clock::time_point lastTry;
    std::deque<PendingReport> pending;
    bool signedIn = false;
    bool shown = false;
    std::uint64_t runSeed = 0;
    ReportHooks reportHooks;
    LeaderboardView view;
};

}  // namespace twintilt
