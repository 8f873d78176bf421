/*
 * Drives the desktop game services from the engine's side: a GameServices client asks,
 * LocalGameServices answers, and an SQLite leaderboard in a scratch folder holds the rows. A
 * client call does not answer by itself; the callback runs in DeliverAnswers(), so the helpers
 * call first and deliver afterwards. The base fixture covers sign-in, reports, hooks and the
 * leaderboard screen on a board no other program uses. The locked fixture adds a replay keeper and
 * a second process holding the database, so a report waits until a retry writes it or a time limit
 * gives it up. A plain test at the end checks how scores and dates are worded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LockHolder.h"
#include "backends/headless/HeadlessDevice.h"
#include "backends/sdl/LocalGameServices.h"
#include "backends/sdl/SqliteLeaderboard.h"
#include "platform/GameServices.h"
#include "replay/RecordingDevice.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayKeeper.h"
#include "support/ScratchFolder.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Members are built in the order scratch, warnings, leaderboard and destroyed in reverse, so the
// board is gone before its folder is removed and its warning callback has a live vector
// throughout.
class LocalGameServicesTest : public ::testing::Test {
protected:
    LocalGameServicesTest() { EXPECT_TRUE(leaderboard.Open(scratch.Path() / "leaderboard.sqlite3")); }

    // Signs in through the engine's client and returns the answer once it has been delivered.
    std::optional<bool> SignIn(GameServices& client) {
        // Three outcomes stay apart: true, false, and nullopt when DeliverAnswers() brought
        // nothing.
        std::optional<bool> answer;
        client.Authenticate([&answer](bool success) { answer = success; });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        client.DeliverAnswers();
        return answer;
    }
    std::optional<bool> Report(GameServices& client, std::int64_t score) {
        // The callback refers to this local, so the helper suits boards that answer in the first
        // delivery. Where an answer may come frames later, the answer has to live longer than the
        // call, as in LockedLeaderboardTest.
        std::optional<bool> answer;
        client.ReportScore(score, "twintilt.leaderboard.survival",
                           [&answer](bool success) { answer = success; });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        client.DeliverAnswers();
        return answer;
    }

    ScratchFolder scratch;
    std::vector<std::string> warnings;
    // The clock stands still at 23:59:30 on 9 March 2024, so tests can compare whole date texts.
    // The last argument keeps the wait for a locked file to 20 ms.
    SqliteLeaderboard leaderboard{[this](const std::string& text) { warnings.push_back(text); },
                                  [] { return sys_days{2024y / March / 9} + 23h + 59min + 30s; },
                                  milliseconds(20)};
};

TEST_F(LocalGameServicesTest, OnlineThePlayerSignsInAndScoresAreStoredWithTheRunSeed) {
    LocalGameServices services(leaderboard, false);
    // The seed goes to the services, not through the client's report, so it has to be set before
    // the score it belongs to is reported.
    services.SetSeed(987654321);
    GameServices client(services);
    client.Activate();
    // Comparing the optional with true also fails on nullopt, so this checks that an answer came
    // as well as what it was.
    EXPECT_EQ(SignIn(client), true);
    EXPECT_TRUE(services.SignedIn());
    EXPECT_EQ(Report(client, 12345), true);

    const auto rows = leaderboard.Top(10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 12345);
    EXPECT_EQ(rows[0].seed, 987654321u);
    EXPECT_EQ(rows[0].date, "2024-03-09T23:59:30Z");
}

TEST_F(LocalGameServicesTest, TheBestScoreIsTheBoardsHighest) {
    LocalGameServices services(leaderboard, false);
    GameServices client(services);
    client.Activate();
    EXPECT_EQ(SignIn(client), true);
    // An empty board gives no best score at all, which the caller can tell from a best score of 0.
    EXPECT_EQ(client.BestScore("twintilt.leaderboard.survival"), std::nullopt) << "an empty board";
    // The highest score is reported second of three, so neither the first nor the last row could
    // pass for the best.
    for (const std::int64_t score : {2465, 9001, 120}) EXPECT_EQ(Report(client, score), true);
    EXPECT_EQ(client.BestScore("twintilt.leaderboard.survival"), 9001);
}

TEST_F(LocalGameServicesTest, ReportsFailOfflineAndWhenTheLeaderboardIsUnavailable) {
    // The second argument makes these services offline: sign-in is answered with false, and so is
    // the report after it, which leaves no row behind.
    LocalGameServices offline(leaderboard, true);
    GameServices offlineClient(offline);
    EXPECT_EQ(SignIn(offlineClient), false);
    EXPECT_EQ(Report(offlineClient, 100), false);
    EXPECT_TRUE(leaderboard.Top(10).empty());

    // SQLite creates a missing file but not a missing folder, so this board fails to open and
    // stays unusable.
    SqliteLeaderboard broken([this](const std::string& text) { warnings.push_back(text); });
    EXPECT_FALSE(broken.Open(scratch.Path() / "absent" / "leaderboard.sqlite3"));
    LocalGameServices online(broken, false);
    GameServices onlineClient(online);
    // Signing in does not depend on the board; only the report that needs it fails.
    EXPECT_EQ(SignIn(onlineClient), true);
    EXPECT_EQ(Report(onlineClient, 100), false);

    // The screen still opens without a usable board, with no rows and a notice that tells the
    // player why.
    online.ShowLeaderboard();
    EXPECT_TRUE(online.LeaderboardShown());
    EXPECT_TRUE(online.View().rows.empty());
    EXPECT_EQ(online.View().notice, "SCORES ARE NOT KEPT THIS RUN");
}

TEST_F(LocalGameServicesTest, ReportHooksNameTheReplayStoredWithAScoreAndHearEveryAnswer) {
    LocalGameServices services(leaderboard, false);
    std::vector<std::int64_t> asked;
    std::vector<std::pair<bool, std::string>> answers;
    // The first hook is asked for a replay when a score is about to be stored, and the path it
    // returns goes into the row. The second hears how the report ended, together with that path.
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
    // Only 250 is here: the report of 100 came before sign-in and ended without the first hook
    // being called, though the second hook heard its failure.
    EXPECT_EQ(asked, (std::vector<std::int64_t>{250}));
    EXPECT_EQ(answers,
              (std::vector<std::pair<bool, std::string>>{{false, ""}, {true, "/replays/250.ttreplay"}}));

    // The row is found by replay and score together. The mark is made before the screen is opened,
    // so the view filled then carries it.
    ASSERT_TRUE(leaderboard.MarkVerified("/replays/250.ttreplay", 250));
    services.ShowLeaderboard();
    ASSERT_EQ(services.View().rows.size(), 1u);
    EXPECT_TRUE(services.View().rows[0].verified);
}

TEST_F(LocalGameServicesTest, TheLeaderboardScreenShowsTheTopTenAndHighlightsTheLatestRun) {
    LocalGameServices services(leaderboard, false);
    // The screen needs no sign-in; an empty board shows a notice in place of rows.
    services.ShowLeaderboard();
    EXPECT_TRUE(services.View().rows.empty());
    EXPECT_EQ(services.View().notice, "NO SCORES YET");
    services.CloseLeaderboard();
    EXPECT_FALSE(services.LeaderboardShown());

    GameServices client(services);
    ASSERT_EQ(SignIn(client), true);
    // Twelve scores from 100 to 1200 and then 550 make thirteen rows. The best ten are 1200, 1100,
    // 1000, 900, 800, 700, 600, 550, 500 and 400, so the latest run, 550, lands at index 7 with
    // rank 8.
    for (std::int64_t score = 100; score <= 1200; score += 100) ASSERT_EQ(Report(client, score), true);
    ASSERT_EQ(Report(client, 550), true);
    services.ShowLeaderboard();
    const LeaderboardView& view = services.View();
    EXPECT_TRUE(view.notice.empty());
    ASSERT_EQ(view.rows.size(), 10u);
    for (std::size_t i = 0; i < view.rows.size(); ++i) EXPECT_EQ(view.rows[i].rank, static_cast<int>(i) + 1);
    // Scores are hundredths, so 1200 reads 12.00. The date loses its seconds and the T and Z of
    // the stored form.
    EXPECT_EQ(view.rows[0].score, "12.00");
    EXPECT_EQ(view.rows[0].date, "2024-03-09 23:59");
    EXPECT_EQ(view.rows[7].score, "5.50");
    for (std::size_t i = 0; i < view.rows.size(); ++i) EXPECT_EQ(view.rows[i].latest, i == 7) << i;
    for (const LeaderboardView::Row& row : view.rows) EXPECT_FALSE(row.verified) << "no replay was kept";

    // A latest run below the top ten highlights nothing.
    ASSERT_EQ(Report(client, 1), true);
    // The run of 1 ranks below 400, the last score shown, so the latest row exists but is not
    // among the ten.
    services.ShowLeaderboard();
    ASSERT_EQ(services.View().rows.size(), 10u);
    for (const LeaderboardView::Row& row : services.View().rows) EXPECT_FALSE(row.latest) << row.score;
    EXPECT_TRUE(warnings.empty());
}

TEST_F(LocalGameServicesTest, ADamagedBoardIsSaidAboveTheNewTimes) {
    const fs::path file = scratch.Path() / "damaged.sqlite3";
    // A page of Z bytes has no SQLite header, so the file cannot be read as a database. Open()
    // still succeeds below, because it starts a fresh board in its place.
    std::ofstream(file, std::ios::binary) << std::string(4096, 'Z');
    SqliteLeaderboard board([this](const std::string& text) { warnings.push_back(text); });
    ASSERT_TRUE(board.Open(file));
    LocalGameServices services(board, false);
    services.ShowLeaderboard();
    // The warning and the notice are separate fields: the damage is told while the fresh board
    // also says that it is empty.
    EXPECT_EQ(services.View().warning, "OLD BOARD DAMAGED");
    EXPECT_EQ(services.View().notice, "NO SCORES YET");

    GameServices client(services);
    ASSERT_EQ(SignIn(client), true);
    EXPECT_EQ(Report(client, 4321), true);
    services.ShowLeaderboard();
    // A new score clears the notice but not the warning, which lasts beyond the first showing.
    EXPECT_EQ(services.View().warning, "OLD BOARD DAMAGED");
    ASSERT_EQ(services.View().rows.size(), 1u);
    EXPECT_EQ(services.View().rows[0].score, "43.21");
    EXPECT_TRUE(services.View().notice.empty());

    // The warning belongs to the board that met the damage; services on the fixture's own board
    // show none.
    LocalGameServices healthy(leaderboard, false);
    healthy.ShowLeaderboard();
    EXPECT_TRUE(healthy.View().warning.empty());
}

// The window's set-up around a leaderboard that another program, the sqlite3 shell, holds locked:
// the game's services with the replay keeper, driven frame by frame through the engine's client.
class LockedLeaderboardTest : public LocalGameServicesTest {
protected:
    // Reports a score through the client and delivers what has arrived by the end of the frame.
    void Report(std::int64_t score) {
        // Hides the base fixture's Report(). The answer goes into a member because a locked board
        // may give it many frames after this call has returned.
        client.ReportScore(score, "twintilt.leaderboard.survival",
                           [this](bool success) { answers.push_back(success); });
        client.DeliverAnswers();
    }
    // A later frame: the services retry, the client delivers.
    void Frame() {
        // Retrying comes first so that a row written in this frame is also answered in this frame.
        services.RetryPendingReports();
        client.DeliverAnswers();
    }
    [[nodiscard]] std::vector<fs::path> ReplaysOnDisk() const {
        std::vector<fs::path> files;
        // The folder may not exist before a replay is kept, and iterating a missing folder would
        // throw.
        if (!fs::exists(scratch.Path() / "replays")) return files;
        for (const auto& entry : fs::directory_iterator(scratch.Path() / "replays"))
            files.push_back(entry.path());
        // Directory order is unspecified. Sorting lets tests use indexes, and they rely on the
        // names sorting in the order the scores were reported.
        std::sort(files.begin(), files.end());
        return files;
    }

    // The same path the base constructor opened, so a LockHolder on it locks the board the
    // services write to.
    fs::path file = scratch.Path() / "leaderboard.sqlite3";
    HeadlessDevice device;
    // The order of these members matters: the recorder wraps the device, the keeper uses the
    // recorder, and the client uses the services, so each is built after what it refers to.
    RecordingDevice recording{device};
    std::vector<fs::path> stored;
    ReplayKeeper keeper{recording, ReplayKeeper::Run{Replay::ThisBuild(), 1, false},
                        scratch.Path() / "replays",
                        [this](const std::string& text) { warnings.push_back(text); },
                        [this](const fs::path& replay) { stored.push_back(replay); }};
    // Retried on every frame, so each call to Frame() is a try.
    LocalGameServices services{
        leaderboard, false, [this](const std::string& text) { warnings.push_back(text); }, milliseconds(0)};
    GameServices client{services};
    std::vector<bool> answers;

    void SetUp() override {
        // Ties the keeper to the services: KeepSession() supplies the replay path for a score, and
        // Answered() tells the keeper whether the row with that path was stored.
        services.SetReportHooks(
            {[this](std::int64_t score) { return keeper.KeepSession(score); },
             [this](bool wasStored, const std::string& replay) { keeper.Answered(wasStored, replay); }});
        Input input;
        std::vector<bool> focusChanges;
        (void)recording.BeginFrame(input, focusChanges);
        // A session has to be under way before a score is reported, since the keeper saves the
        // session. Its seed, 3, is the one expected in the replay loaded later.
        recording.SessionSetUp(3);
        ASSERT_EQ(SignIn(client), true);
    }
};

TEST_F(LockedLeaderboardTest, ScoresReportedUnderALockAreSavedWithTheirReplaysOnceItGoes) {
    // The board was opened in the base constructor, so this lock comes in the middle of play.
    testing::LockHolder lock(file);
    Report(1234);
    Report(2345);
    for (int frame = 0; frame < 5; ++frame) Frame();
    // Nothing is answered while the rows wait, and both replays are on disk.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(services.PendingReports(), 2u);
    // The replay files are written before their rows, but the keeper's callback for a stored
    // replay waits for the answer.
    EXPECT_TRUE(stored.empty());
    const std::vector<fs::path> replays = ReplaysOnDisk();
    ASSERT_EQ(replays.size(), 2u);
    ASSERT_EQ(warnings.size(), 1u) << "one warning for the wait, not one per try";
    EXPECT_NE(warnings[0].find("the time 12.34 s waits"), std::string::npos) << warnings[0];
    // The board cannot be read under the lock, and the screen says so instead of claiming that
    // there are no scores.
    services.ShowLeaderboard();
    EXPECT_EQ(services.View().notice, "BOARD IN USE BY ANOTHER PROGRAM");

    lock.Release();
    // One frame is enough: the retry writes both waiting rows and the delivery answers them in the
    // order they were reported.
    Frame();
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(services.PendingReports(), 0u);
    EXPECT_EQ(stored, replays);
    const auto rows = leaderboard.Top(10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].score, 2345);
    EXPECT_EQ(rows[1].score, 1234);
    // Rows come best first and replays in order of report, so the indexes cross: 2345 leads the
    // board but was reported second.
    EXPECT_EQ(rows[0].replay, replays[1].string());
    EXPECT_EQ(rows[1].replay, replays[0].string());
    // Each replay holds its own session, whatever was reported before it.
    std::string error;
    const std::optional<Replay> second = Replay::Load(replays[1], error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->seed, 3u);
    EXPECT_EQ(second->score, 2345);
}

TEST_F(LockedLeaderboardTest, ALockHeldAtStartUpDoesNotTurnScoresOff) {
    // The window's board keeps each frame's wait on the database short.
    SqliteLeaderboard board([this](const std::string& text) { warnings.push_back(text); });
    // The limit is checked on a board built without an explicit wait, because that default is what
    // a frame would be held up by.
    EXPECT_LE(board.BusyTimeout(), milliseconds(20));
    testing::LockHolder lock(file);
    ASSERT_TRUE(board.Open(file));
    LocalGameServices late(board, false, {}, milliseconds(0));
    GameServices lateClient(late);
    ASSERT_EQ(SignIn(lateClient), true);
    std::optional<bool> answer;
    // Reported without the helper, whose local answer would be gone by the time the lock is
    // released.
    lateClient.ReportScore(999, "twintilt.leaderboard.survival",
                           [&answer](bool success) { answer = success; });
    for (int frame = 0; frame < 3; ++frame) {
        late.RetryPendingReports();
        lateClient.DeliverAnswers();
    }
    EXPECT_FALSE(answer.has_value());

    lock.Release();
    // The same board object recovers by itself: one retry after the release writes the row, with
    // no second Open().
    late.RetryPendingReports();
    lateClient.DeliverAnswers();
    EXPECT_EQ(answer, true);
    late.ShowLeaderboard();
    ASSERT_EQ(late.View().rows.size(), 1u);
    EXPECT_EQ(late.View().rows[0].score, "9.99");
    EXPECT_TRUE(late.View().rows[0].latest);
}

TEST_F(LockedLeaderboardTest, AtExitWaitingRowsAreTriedUntilWrittenAndTheirReplaysAreNeverDeleted) {
    {
        testing::LockHolder lock(file);
        Report(500);
        // FinishPendingReports() blocks this thread, so the lock has to be released from another
        // one. It goes after about 300 ms, well inside the 30 seconds allowed.
        std::thread releaser([&lock] {
            std::this_thread::sleep_for(milliseconds(300));
            lock.Release();
        });
        services.FinishPendingReports(seconds(30));
        // The row can be written as soon as the shell commits, while Release() is still waiting
        // for the shell to end. Joining keeps the lock object alive until the thread has finished
        // with it.
        releaser.join();
        // Finishing settles the report, but the callback still runs only on delivery.
        client.DeliverAnswers();
        EXPECT_EQ(answers, (std::vector<bool>{true}));
        EXPECT_EQ(leaderboard.Top(10).size(), 1u);
    }

    testing::LockHolder stillHeld(file);
    Report(600);
    // This lock outlasts the 100 ms, so the report is given up and answered with false.
    services.FinishPendingReports(milliseconds(100));
    client.DeliverAnswers();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    const std::vector<fs::path> replays = ReplaysOnDisk();
    ASSERT_EQ(replays.size(), 2u) << "the unsaved run's replay stays";
    EXPECT_EQ(stored, std::vector<fs::path>{replays[0]});
    // Guards the size() - 2 below, which would wrap around with fewer than two warnings.
    ASSERT_GE(warnings.size(), 2u);
    EXPECT_NE(warnings[warnings.size() - 2].find("the time 6.00 s is not saved"), std::string::npos)
        << warnings[warnings.size() - 2];
    EXPECT_NE(warnings.back().find(replays[1].string() + " is not on the leaderboard; the replay is kept"),
              std::string::npos)
        << warnings.back();
    // The board can be read only once the lock is gone. The count is still 1, so a run that was
    // given up is not written afterwards.
    stillHeld.Release();
    EXPECT_EQ(leaderboard.Top(10).size(), 1u);
}

TEST(LocalGameServicesFormatTest, ScoresAndDatesAreWrittenForTheScreen) {
    struct ScoreCase {
        std::int64_t hundredths;
        const char* text;
    };
    // The cases sit where splitting into whole and hundredths goes wrong: 5 needs a padding zero,
    // -7 has a whole part of 0 that cannot carry the sign, and INT64_MIN has no positive
    // counterpart in 64 bits.
    for (const ScoreCase& c :
         {ScoreCase{0, "0.00"}, ScoreCase{5, "0.05"}, ScoreCase{10, "0.10"}, ScoreCase{12345, "123.45"},
          ScoreCase{-7, "-0.07"}, ScoreCase{INT64_MIN, "-92233720368547758.08"}}) {
        EXPECT_EQ(FormatScore(c.hundredths), c.text);
    }
    // Seconds are cut off, not rounded: 08:04:59 stays 08:04.
    EXPECT_EQ(LocalGameServices::FormatDate("2024-05-01T08:04:59Z"), "2024-05-01 08:04");
    // Near misses count as bad too: a date without a time, a space where the T belongs, and a
    // letter among the digits of the month.
    for (const char* bad : {"", "yesterday", "2024-05-01", "2024-05-01 08:04:59", "2024-0a-01T08:04:59Z"}) {
        EXPECT_EQ(LocalGameServices::FormatDate(bad), "?") << bad;
    }
}

}  // namespace
}  // namespace twintilt
