/*
 * Runs WebLeaderboard against real files in a scratch folder, then WebLeaderboardServices on top
 * of it. The fixture gives each board a warning callback, a sync callback and a ticking clock of
 * its own, and the tests read what was reported from the shared warnings list and syncs counter.
 * Several tests write through one board and open a second on the same path, because only a new
 * object shows that the data came from the file. A sync is expected only after a change has
 * reached the disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/web/WebLeaderboard.h"
#include "backends/web/WebLeaderboardServices.h"
#include "support/ScratchFolder.h"

namespace twintilt::testing {
namespace {

using namespace std::chrono;

// Binary mode keeps line ends as they are, so contents can be compared byte for byte. An empty or
// unopenable file gives an empty string.
std::string ReadFile(const std::filesystem::path& at) {
    std::ifstream in(at, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// a board opens it.
void WriteFile(const std::filesystem::path& at, const std::string& bytes) {
    std::ofstream(at, std::ios::binary) << bytes;
}

// 2026-12-25 13:00:00 UTC, a second later at each call.
WebLeaderboard::Clock Ticking() {
    // The time is held by shared pointer because copies of the lambda must advance one common
    // clock. It is moved on before it is returned, so the first reading is 13:00:01.
    auto at = std::make_shared<system_clock::time_point>(sys_days{2026y / December / 25} + 13h);
    return [at] { return *at += 1s; };
}

// Warnings and syncs add up over all boards of a test, so a test that counts them for one step
// resets them first. The callbacks capture the fixture, so a board must not outlive it.
class WebLeaderboardTest : public ::testing::Test {
protected:
    WebLeaderboard Board() {
        return WebLeaderboard([this](const std::string& text) { warnings.push_back(text); },
                              [this] { ++syncs; }, Ticking());
    }
    // Lists everything in the scratch folder, so a leftover or set-aside file shows up too. Sorted
    // because directory iteration has no fixed order.
    [[nodiscard]] std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder scratch{"web-board"};
    // Must stay declared after the scratch folder it is built from. Nothing is created here:
    // opening a missing file is expected to succeed with an empty board and no warning.
    std::filesystem::path file = scratch / "best-times.txt";
    std::vector<std::string> warnings;
    int syncs = 0;
};

TEST_F(WebLeaderboardTest, TimesSurviveReopeningRankedBestFirstWithTheLatestKnown) {
    {
        // The inner scope destroys this board before the second one reads the file.
        WebLeaderboard board = Board();
        ASSERT_TRUE(board.Open(file));
        EXPECT_TRUE(board.Top(10).empty());
        EXPECT_FALSE(board.Latest());
        for (const std::int64_t score : {1500, 4200, 1500, 900}) EXPECT_TRUE(board.Write(score));
        EXPECT_EQ(syncs, 4);  // each write is handed on to IndexedDB
    }
    WebLeaderboard board = Board();
    ASSERT_TRUE(board.Open(file));
    const std::vector<WebLeaderboard::Row> top = board.Top(3);
    ASSERT_EQ(top.size(), 3u);
    // Equal scores keep the earlier run first.
    EXPECT_EQ(top[0].score, 4200);
    // The two scores of 1500 were written first and third, so ids 1 and 3 follow the 4200 of id 2,
    // and 900 falls outside the top three.
    EXPECT_EQ(top[1].id, 1);
    EXPECT_EQ(top[2].id, 3);
    // The 4200 was the second write and so took the second clock reading, which also shows that
    // opening a missing file reads no time.
    EXPECT_EQ(top[0].date, "2026-12-25T13:00:02Z");
    EXPECT_EQ(board.Latest(), 4);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(Entries(), std::vector<std::string>{"best-times.txt"});
}

TEST_F(WebLeaderboardTest, OnlyTheBestRunsAreKeptButTheLatestIdGoesOn) {
    WebLeaderboard board = Board();
    ASSERT_TRUE(board.Open(file));
    // Scores fall with each run, so the last five written are the ones to be dropped.
    for (int run = 0; run < WebLeaderboard::kKept + 5; ++run) ASSERT_TRUE(board.Write(10000 - run));
    WebLeaderboard reopened = Board();
    ASSERT_TRUE(reopened.Open(file));
    const std::vector<WebLeaderboard::Row> all = reopened.Top(1000);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(WebLeaderboard::kKept));
    EXPECT_EQ(all.back().score, 10000 - (WebLeaderboard::kKept - 1));
    // The newest run was itself dropped, so the latest id has to be stored apart from the rows.
    EXPECT_EQ(reopened.Latest(), WebLeaderboard::kKept + 5);
}

// Damage of every kind: the file is kept aside under a dated name, a fresh board starts, and
// the warning says what was wrong.
TEST_F(WebLeaderboardTest, ADamagedFileIsKeptAsideAndANewBoardStarts) {
    const std::string whole =
        "twintilt best times 1\nlatest 2\nrun 2 4200 2026-12-24T10:00:00Z\nrun 1 1500 "
        "2026-12-24T09:00:00Z\nend 2\n";
    // Each case gives the file's bytes and a fragment the warning must contain. An empty file
    // counts as damaged, unlike a missing one. The explicit length of 10 in the binary case keeps
    // its two trailing zero bytes, which would otherwise end the string.
    const struct {
        const char* what;
        std::string bytes;
        const char* named;
    } cases[] = {
        {"empty", "", "line 1"},
        {"cut inside a run", whole.substr(0, whole.find("1500") + 2), "line 4"},
        {"cut after a whole run", whole.substr(0, whole.find("end")), "cut short"},
        {"other bytes", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "line 1"},
        {"a count that disagrees", "twintilt best times 1\nlatest 1\nrun 1 5 2026-12-24T10:00:00Z\nend 2\n",
         "not 2"},
        {"an id past the latest", "twintilt best times 1\nlatest 1\nrun 7 5 2026-12-24T10:00:00Z\nend 1\n",
         "line 3"},
        {"a negative score", "twintilt best times 1\nlatest 1\nrun 1 -5 2026-12-24T10:00:00Z\nend 1\n",
         "line 3"},
        {"a bad date", "twintilt best times 1\nlatest 1\nrun 1 5 yesterday\nend 1\n", "line 3"},
        {"more after the end", whole + "run 3 1 2026-12-24T10:00:00Z\n", "line 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case keeps one case's set-aside file from being found by the next.
        ScratchFolder folder("web-board-damaged");
        const std::filesystem::path at = folder / "best-times.txt";
        WriteFile(at, c.bytes);
        warnings.clear();
        syncs = 0;
        WebLeaderboard board = Board();
        ASSERT_TRUE(board.Open(at));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("damaged"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];
        ASSERT_TRUE(board.DamagedBoard());
        // The stamp is this board's first clock reading, 13:00:01.
        EXPECT_EQ(board.DamagedBoard()->filename(), "best-times.txt.damaged-20261225-130001");
        EXPECT_EQ(ReadFile(*board.DamagedBoard()), c.bytes);
        EXPECT_EQ(syncs, 1);  // the move aside reaches IndexedDB too
        EXPECT_TRUE(board.Top(10).empty());
        EXPECT_TRUE(board.Write(777));
        WebLeaderboard reopened = Board();
        ASSERT_TRUE(reopened.Open(at));
        ASSERT_EQ(reopened.Top(10).size(), 1u);
        // The old board is still remembered while it is kept.
        EXPECT_EQ(reopened.DamagedBoard(), board.DamagedBoard());
    }
}

// A path that cannot be read differs from a damaged file: Open fails, nothing is moved aside, and
// later writes are refused.
TEST_F(WebLeaderboardTest, AFileThatCannotBeReadIsLeftAloneAndNothingIsKept) {
    std::filesystem::create_directory(file);  // a folder where the file should be
    WebLeaderboard board = Board();
    EXPECT_FALSE(board.Open(file));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("folder"), std::string::npos) << warnings[0];
    EXPECT_FALSE(board.Write(100));
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(Entries(), std::vector<std::string>{"best-times.txt"});
}

TEST_F(WebLeaderboardTest, AFailedSaveKeepsTheTimeForTheNextWrite) {
    WebLeaderboard board = Board();
    ASSERT_TRUE(board.Open(file));
    ASSERT_TRUE(board.Write(100));
    // A folder with something in it cannot be replaced by a file, not even by root.
    std::filesystem::remove(file);
    // The child folder makes the directory non-empty, which is what blocks the replacement.
    std::filesystem::create_directories(file / "in the way");
    syncs = 0;
    EXPECT_FALSE(board.Write(300));
    EXPECT_EQ(syncs, 0);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("cannot be saved"), std::string::npos) << warnings.back();
    std::filesystem::remove_all(file);
    ASSERT_TRUE(board.Write(200));
    WebLeaderboard reopened = Board();
    ASSERT_TRUE(reopened.Open(file));
    // The file was gone by then, so 100 and the failed 300 can only have come from the board's
    // memory, saved together with 200.
    EXPECT_EQ(reopened.Top(10).size(), 3u);
}

TEST_F(WebLeaderboardTest, TheServicesAnswerBestScoreAndTheScreenAsTheDesktopDoes) {
    WebLeaderboard board = Board();
    ASSERT_TRUE(board.Open(file));
    WebLeaderboardServices services(board, false);
    services.ShowLeaderboard();
    EXPECT_EQ(services.View().notice, "NO SCORES YET");
    EXPECT_FALSE(services.BestScore("board"));

    std::vector<std::pair<std::int64_t, bool>> reports;
    // The hook sees refused scores as well as stored ones, each with its outcome.
    services.SetReportHook([&](std::int64_t score, bool stored) { reports.emplace_back(score, stored); });
    bool answer = true;
    services.ReportScore(1234, "board", [&](bool stored) { answer = stored; });
    EXPECT_FALSE(answer) << "a score before sign-in is refused";
    services.SignIn({});
    for (const std::int64_t score : {1234, 98765, 5}) {
        // Reset so that a callback that never ran cannot pass on the previous answer.
        answer = false;
        services.ReportScore(score, "board", [&](bool stored) { answer = stored; });
        EXPECT_TRUE(answer);
    }
    // 1234 is reported twice but stored once, which is why the screen below has three rows.
    EXPECT_EQ(reports, (std::vector<std::pair<std::int64_t, bool>>{
                           {1234, false}, {1234, true}, {98765, true}, {5, true}}));
    EXPECT_EQ(services.BestScore("board"), 98765);
    services.ShowLeaderboard();
    ASSERT_TRUE(services.LeaderboardShown());
    const LeaderboardView& view = services.View();
    ASSERT_EQ(view.rows.size(), 3u);
    // Scores are shown as hundredths: 98765 becomes 987.65 and 5 becomes 0.05.
    EXPECT_EQ(view.rows[0].score, "987.65");
    EXPECT_EQ(view.rows[0].date, "2026-12-25 13:00");
    EXPECT_EQ(view.rows[2].score, "0.05");
    EXPECT_TRUE(view.rows[2].latest);
    EXPECT_FALSE(view.rows[0].latest);
    EXPECT_TRUE(view.notice.empty());
    services.CloseLeaderboard();
    EXPECT_FALSE(services.LeaderboardShown());

    // This board is never opened, so it has no file behind it. The answer is still true from the
    // loop above, so a false shows that the callback ran.
    WebLeaderboard unusable = Board();
    WebLeaderboardServices offline(unusable, true);
    offline.SignIn([&](bool success) { answer = success; });
    EXPECT_FALSE(answer);
    offline.ShowLeaderboard();
    EXPECT_EQ(offline.View().notice, "SCORES ARE NOT KEPT THIS RUN");
}

// The warning and the notice are separate fields: a fresh board after damage shows both.
TEST_F(WebLeaderboardTest, TheScreenWarnsOfADamagedOldBoard) {
    WriteFile(file, "garbage\n");
    WebLeaderboard board = Board();
    ASSERT_TRUE(board.Open(file));
    WebLeaderboardServices services(board, false);
    services.ShowLeaderboard();
    EXPECT_EQ(services.View().warning, "OLD BOARD DAMAGED");
    EXPECT_EQ(services.View().notice, "NO SCORES YET");
}

}  // namespace
}  // namespace twintilt::testing
