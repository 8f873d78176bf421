#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "buildinfo/BuildInfo.h"
#include "core/DailySeed.h"
#include "support/GameManagerRig.h"

namespace twintilt::testing {
namespace {

using State = GameState_t;
using namespace std::chrono;

constexpr std::uint64_t kProgramSeed = 1;  // TestWorld's engine

// Noon, UTC, on the date given.
system_clock::time_point Noon(year_month_day date) { return sys_days{date} + hours{12}; }

struct DailyRig : GameSceneRig {
    explicit DailyRig(system_clock::time_point now) { world.device.wallClock = now; }

    [[nodiscard]] std::uint64_t SessionSeed() const { return world.engine.sessions.Seed(); }
    [[nodiscard]] std::string LastReportBoard() const {
        const auto& calls = world.device.gameServices.calls;
        for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
            if (call->what == "reportScore") return call->leaderboardId;
        }
        return "";
    }
    [[nodiscard]] bool LoggedReportTo(const std::string& board) const {
        const std::string prefix = "ReportScore " + board + ": Score ";
        for (const auto& line : world.device.logLines) {
            if (line.text.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    bool PlayFromMenu(bool daily) {
        world.engine.settings.SetInt("tutorialDone", 1);
        return ReachMenu() && StartFromMenu(daily) && game.state == State::Session;
    }
};

// Each kind of run keeps its kind, its seed and its board through its retries: the day's seed and
// the daily board for the daily button, the program's seed and the build's board for start.
TEST(GameManagerDailyTest, EachButtonsRunKeepsItsSeedAndBoardThroughRetries) {
    const year_month_day day{year{2026}, month{3}, std::chrono::day{1}};
    const std::uint64_t daySeed = DailySeed("2026-03-01");
    ASSERT_NE(daySeed, kProgramSeed);
    struct Case {
        bool daily;
        std::uint64_t seed;
        std::string board;
    };
    for (const Case& c : {Case{true, daySeed, "daily"}, Case{false, kProgramSeed, build::kLeaderboardId}}) {
        SCOPED_TRACE(c.daily ? "daily" : "start");
        DailyRig rig(Noon(day));
        rig.Begin();
        ASSERT_TRUE(rig.PlayFromMenu(c.daily));
        EXPECT_EQ(rig.game.dailySession, c.daily);
        EXPECT_EQ(rig.SessionSeed(), c.seed);
        ASSERT_TRUE(rig.ReachGameOver());
        EXPECT_EQ(rig.LastReportBoard(), c.board);
        EXPECT_TRUE(rig.LoggedReportTo(c.board));

        rig.world.device.gameServices.calls.clear();
        ASSERT_TRUE(rig.Retry());
        EXPECT_EQ(rig.world.engine.sessions.Count(), 2u);
        EXPECT_EQ(rig.game.dailySession, c.daily);
        EXPECT_EQ(rig.SessionSeed(), c.seed);
        ASSERT_TRUE(rig.ReachGameOver());
        EXPECT_EQ(rig.LastReportBoard(), c.board);
    }
}

// The day is read at each set-up: a retry after midnight (UTC) plays the new day's run, whose
// board is the one the score goes to.
TEST(GameManagerDailyTest, ARetryAfterMidnightPlaysTheNewDaysSeed) {
    const sys_days day = sys_days{year_month_day{year{2026}, month{12}, std::chrono::day{31}}};
    DailyRig rig(day + hours{23} + minutes{59} + seconds{50});
    rig.Begin();
    ASSERT_TRUE(rig.PlayFromMenu(true));
    EXPECT_EQ(rig.SessionSeed(), DailySeed("2026-12-31"));
    ASSERT_TRUE(rig.ReachGameOver());
    rig.world.device.wallClock = day + days{1};
    ASSERT_TRUE(rig.Retry());
    EXPECT_EQ(rig.SessionSeed(), DailySeed("2027-01-01"));
}

// A player who never finished the tutorial gets it first; the session after it is the day's run.
TEST(GameManagerDailyTest, TheDailyRunComesAfterTheTutorialWhenItWasNeverDone) {
    DailyRig rig(Noon(year_month_day{year{2026}, month{7}, std::chrono::day{14}}));
    rig.Begin();
    ASSERT_TRUE(rig.ReachMenu());
    ASSERT_TRUE(rig.StartFromMenu(true));
    ASSERT_EQ(rig.game.state, State::Tutorial);
    EXPECT_EQ(rig.world.engine.sessions.Count(), 0u);
    rig.tutorial->status = TutorialManager::TutorialStatus::Done;
    ASSERT_TRUE(rig.StepUntil([&] { return rig.game.state == State::Session; }, 3.0f));
    EXPECT_TRUE(rig.game.dailySession);
    EXPECT_EQ(rig.SessionSeed(), DailySeed("2026-07-14"));
    EXPECT_EQ(rig.Stored("tutorialDone"), 1);
}

// A run the backend handed out wins over the derived seed, for each kind of session, and is asked
// for again at every set-up.
TEST(GameManagerDailyTest, ARunTheBackendHandsOutIsPlayedInsteadOfTheDerivedSeed) {
    for (const bool daily : {true, false}) {
        SCOPED_TRACE(daily ? "daily" : "start");
        DailyRig rig(Noon(year_month_day{year{2026}, month{5}, std::chrono::day{2}}));
        HeadlessGameServices& services = rig.world.device.gameServices;
        std::optional<std::uint64_t>& handedOut = daily ? services.dailyRunSeed : services.ordinaryRunSeed;
        // The other kind's ticket must not be taken.
        (daily ? services.ordinaryRunSeed : services.dailyRunSeed) = 999;
        handedOut = 4242;
        rig.Begin();
        ASSERT_TRUE(rig.PlayFromMenu(daily));
        EXPECT_EQ(rig.SessionSeed(), 4242u);
        ASSERT_TRUE(rig.ReachGameOver());
        handedOut = 4343;
        ASSERT_TRUE(rig.Retry());
        EXPECT_EQ(rig.SessionSeed(), 4343u);
        ASSERT_TRUE(rig.ReachGameOver());
        handedOut.reset();
        ASSERT_TRUE(rig.Retry());
        EXPECT_EQ(rig.SessionSeed(), daily ? DailySeed("2026-05-02") : kProgramSeed);
    }
}

}  // namespace
}  // namespace twintilt::testing
