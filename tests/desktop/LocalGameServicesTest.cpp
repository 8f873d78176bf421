#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ScratchFolder.h"
#include "backends/sdl/LocalGameServices.h"
#include "backends/sdl/SqliteLeaderboard.h"
#include "platform/GameServices.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

class LocalGameServicesTest : public ::testing::Test {
protected:
    LocalGameServicesTest() { EXPECT_TRUE(leaderboard.Open(scratch.Path() / "leaderboard.sqlite3")); }

    // Signs in through the engine's client and returns the answer once it has been delivered.
    std::optional<bool> SignIn(GameServices& client) {
        std::optional<bool> answer;
        client.Authenticate([&answer](bool success) { answer = success; });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        client.DeliverAnswers();
        return answer;
    }
    std::optional<bool> Report(GameServices& client, std::int64_t score) {
        std::optional<bool> answer;
        client.ReportScore(score, "twintilt.leaderboard.survival",
                           [&answer](bool success) { answer = success; });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        client.DeliverAnswers();
        return answer;
    }

    ScratchFolder scratch;
    std::vector<std::string> warnings;
    SqliteLeaderboard leaderboard{[this](const std::string& text) { warnings.push_back(text); },
                                  [] { return sys_days{2024y / March / 9} + 23h + 59min + 30s; },
                                  milliseconds(20)};
};

TEST_F(LocalGameServicesTest, OnlineThePlayerSignsInAndScoresAreStoredWithTheRunSeed) {
    LocalGameServices services(leaderboard, false);
    services.SetSeed(987654321);
    GameServices client(services);
    client.Activate();
    EXPECT_EQ(SignIn(client), true);
    EXPECT_TRUE(services.SignedIn());
    EXPECT_EQ(Report(client, 12345), true);

    const auto rows = leaderboard.Top(10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 12345);
    EXPECT_EQ(rows[0].seed, 987654321u);
    EXPECT_EQ(rows[0].date, "2024-03-09T23:59:30Z");
}

TEST_F(LocalGameServicesTest, ReportsFailOfflineAndWhenTheLeaderboardIsUnavailable) {
    LocalGameServices offline(leaderboard, true);
    GameServices offlineClient(offline);
    EXPECT_EQ(SignIn(offlineClient), false);
    EXPECT_EQ(Report(offlineClient, 100), false);
    EXPECT_TRUE(leaderboard.Top(10).empty());

    std::ofstream(scratch.Path() / "broken.sqlite3", std::ios::binary) << std::string(2048, '\x01');
    SqliteLeaderboard broken([this](const std::string& text) { warnings.push_back(text); });
    EXPECT_FALSE(broken.Open(scratch.Path() / "broken.sqlite3"));
    LocalGameServices online(broken, false);
    GameServices onlineClient(online);
    EXPECT_EQ(SignIn(onlineClient), true);
    EXPECT_EQ(Report(onlineClient, 100), false);

    online.ShowLeaderboard();
    EXPECT_TRUE(online.LeaderboardShown());
    EXPECT_TRUE(online.View().rows.empty());
    EXPECT_EQ(online.View().notice, "SCORES ARE NOT KEPT THIS RUN");
}

TEST_F(LocalGameServicesTest, ReportHooksNameTheReplayStoredWithAScoreAndHearEveryAnswer) {
    LocalGameServices services(leaderboard, false);
    std::vector<std::int64_t> asked;
    std::vector<std::pair<bool, std::string>> answers;
    services.SetReportHooks(
        {[&asked](std::int64_t score) {
             asked.push_back(score);
             return "/replays/" + std::to_string(score) + ".ttreplay";
         },
         [&answers](bool stored, const std::string& replay) { answers.emplace_back(stored, replay); }});
    GameServices client(services);
    // Not signed in yet: no replay is asked for, the failed report is still heard.
    EXPECT_EQ(Report(client, 100), false);
    ASSERT_EQ(SignIn(client), true);
    EXPECT_EQ(Report(client, 250), true);
    EXPECT_EQ(asked, (std::vector<std::int64_t>{250}));
    EXPECT_EQ(answers,
              (std::vector<std::pair<bool, std::string>>{{false, ""}, {true, "/replays/250.ttreplay"}}));

    ASSERT_TRUE(leaderboard.MarkVerified("/replays/250.ttreplay", 250));
    services.ShowLeaderboard();
    ASSERT_EQ(services.View().rows.size(), 1u);
    EXPECT_TRUE(services.View().rows[0].verified);
}

TEST_F(LocalGameServicesTest, TheLeaderboardScreenShowsTheTopTenAndHighlightsTheLatestRun) {
    LocalGameServices services(leaderboard, false);
    services.ShowLeaderboard();
    EXPECT_TRUE(services.View().rows.empty());
    EXPECT_EQ(services.View().notice, "NO SCORES YET");
    services.CloseLeaderboard();
    EXPECT_FALSE(services.LeaderboardShown());

    GameServices client(services);
    ASSERT_EQ(SignIn(client), true);
    for (std::int64_t score = 100; score <= 1200; score += 100) ASSERT_EQ(Report(client, score), true);
    ASSERT_EQ(Report(client, 550), true);
    services.ShowLeaderboard();
    const LeaderboardView& view = services.View();
    EXPECT_TRUE(view.notice.empty());
    ASSERT_EQ(view.rows.size(), 10u);
    for (std::size_t i = 0; i < view.rows.size(); ++i) EXPECT_EQ(view.rows[i].rank, static_cast<int>(i) + 1);
    EXPECT_EQ(view.rows[0].score, "12.00");
    EXPECT_EQ(view.rows[0].date, "2024-03-09 23:59");
    EXPECT_EQ(view.rows[7].score, "5.50");
    for (std::size_t i = 0; i < view.rows.size(); ++i) EXPECT_EQ(view.rows[i].latest, i == 7) << i;
    for (const LeaderboardView::Row& row : view.rows) EXPECT_FALSE(row.verified) << "no replay was kept";

    // A latest run below the top ten highlights nothing.
    ASSERT_EQ(Report(client, 1), true);
    services.ShowLeaderboard();
    ASSERT_EQ(services.View().rows.size(), 10u);
    for (const LeaderboardView::Row& row : services.View().rows) EXPECT_FALSE(row.latest) << row.score;
    EXPECT_TRUE(warnings.empty());
}

TEST(LocalGameServicesFormatTest, ScoresAndDatesAreWrittenForTheScreen) {
    struct ScoreCase {
        std::int64_t hundredths;
        const char* text;
    };
    for (const ScoreCase& c :
         {ScoreCase{0, "0.00"}, ScoreCase{5, "0.05"}, ScoreCase{10, "0.10"}, ScoreCase{12345, "123.45"},
          ScoreCase{-7, "-0.07"}, ScoreCase{INT64_MIN, "-92233720368547758.08"}}) {
        EXPECT_EQ(LocalGameServices::FormatScore(c.hundredths), c.text);
    }
    EXPECT_EQ(LocalGameServices::FormatDate("2024-05-01T08:04:59Z"), "2024-05-01 08:04");
    for (const char* bad : {"", "yesterday", "2024-05-01", "2024-05-01 08:04:59", "2024-0a-01T08:04:59Z"}) {
        EXPECT_EQ(LocalGameServices::FormatDate(bad), "?") << bad;
    }
}

}  // namespace
}  // namespace twintilt
