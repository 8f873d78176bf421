#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "backends/sdl/SqliteLeaderboard.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// A second program's connection to the same file.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~OtherConnection() { sqlite3_close(db); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    [[nodiscard]] bool Run(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* db = nullptr;
};

class SqliteLeaderboardTest : public ::testing::Test {
protected:
    // Runs are a minute apart from 2024-05-01 12:00:00 UTC; a locked file is given up on quickly.
    SqliteLeaderboard Make() {
        return SqliteLeaderboard([this](const std::string& text) { warnings.push_back(text); },
                                 [this] { return sys_days{2024y / May / 1} + 12h + minutes(minute++); },
                                 milliseconds(20));
    }

    ScratchFolder scratch;
    fs::path file = scratch.Path() / "leaderboard.sqlite3";
    std::vector<std::string> warnings;
    int minute = 0;
};

TEST_F(SqliteLeaderboardTest, ScoresComeBackBestFirstWithTheirDatesSeedsAndTheLatestRun) {
    const std::int64_t scores[] = {500, 1200, 300, 1200, 800, 50, 900, 100, 700, 600, 400, 200};
    {
        SqliteLeaderboard board = Make();
        ASSERT_TRUE(board.Open(file));
        EXPECT_TRUE(board.Top(10).empty());
        EXPECT_FALSE(board.Latest().has_value());
        std::uint64_t seed = 1;
        for (const std::int64_t score : scores) EXPECT_TRUE(board.Report(score, seed++));
        EXPECT_TRUE(board.Report(0, 0xFFFFFFFFFFFFFFFFull));
    }
    SqliteLeaderboard reopened = Make();
    ASSERT_TRUE(reopened.Open(file));
    const std::vector<SqliteLeaderboard::Row> top = reopened.Top(10);
    ASSERT_EQ(top.size(), 10u);
    std::vector<std::int64_t> ranked;
    for (const auto& row : top) ranked.push_back(row.score);
    EXPECT_EQ(ranked, (std::vector<std::int64_t>{1200, 1200, 900, 800, 700, 600, 500, 400, 300, 200}));
    // Equal scores: the earlier run ranks first.
    EXPECT_EQ(top[0].seed, 2u);
    EXPECT_EQ(top[0].date, "2024-05-01T12:01:00Z");
    EXPECT_EQ(top[1].seed, 4u);
    EXPECT_EQ(top[1].date, "2024-05-01T12:03:00Z");
    EXPECT_FALSE(top[0].replay.has_value());
    EXPECT_FALSE(top[0].verified);

    const std::vector<SqliteLeaderboard::Row> all = reopened.Top(100);
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all.back().seed, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(reopened.Latest(), all.back().id);
    EXPECT_TRUE(reopened.Top(0).empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SqliteLeaderboardTest, ValuesThatLookLikeSqlAreStoredAndMatchedLiterally) {
    SqliteLeaderboard board = Make();
    ASSERT_TRUE(board.Open(file));
    const std::string replay = "/tmp/run'); DROP TABLE scores; --\"\\ \xe2\x9c\x93";
    ASSERT_TRUE(board.Report(4200, 7, replay));
    ASSERT_TRUE(board.Report(100, 8));
    const auto rows = board.Top(10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].replay, replay);
    EXPECT_EQ(rows[0].seed, 7u);
    EXPECT_FALSE(rows[1].replay.has_value());

    // Only the run with that replay and that score is marked.
    EXPECT_FALSE(board.MarkVerified(replay, 4201));
    EXPECT_FALSE(board.MarkVerified("/tmp/run", 4200));
    EXPECT_TRUE(board.MarkVerified(replay, 4200));
    const auto marked = board.Top(10);
    EXPECT_TRUE(marked[0].verified);
    EXPECT_FALSE(marked[1].verified);
}

TEST_F(SqliteLeaderboardTest, AGarbageFileIsReportedLeftAloneAndReportsFail) {
    const std::string garbage(4096, '\x5a');
    std::ofstream(file, std::ios::binary) << garbage;
    SqliteLeaderboard board = Make();
    EXPECT_FALSE(board.Open(file));
    EXPECT_FALSE(board.IsOpen());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("leaderboard " + file.string() + ": cannot be opened"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("damaged"), std::string::npos) << warnings[0];

    EXPECT_FALSE(board.Report(100, 1));
    EXPECT_TRUE(board.Top(10).empty());
    EXPECT_FALSE(board.Latest().has_value());
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(fs::file_size(file), garbage.size());
}

TEST_F(SqliteLeaderboardTest, ALockHeldAtStartUpLeavesTheRunWithoutReports) {
    {
        SqliteLeaderboard first = Make();
        ASSERT_TRUE(first.Open(file));
        ASSERT_TRUE(first.Report(100, 1));
    }
    OtherConnection other(file);
    ASSERT_TRUE(other.Run("BEGIN EXCLUSIVE"));
    SqliteLeaderboard board = Make();
    EXPECT_FALSE(board.Open(file));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("locked"), std::string::npos) << warnings[0];
    EXPECT_FALSE(board.Report(200, 2));
    ASSERT_TRUE(other.Run("COMMIT"));
    EXPECT_FALSE(board.Report(200, 2));
}

TEST_F(SqliteLeaderboardTest, ALockTakenDuringPlayFailsThatReportOnly) {
    SqliteLeaderboard board = Make();
    ASSERT_TRUE(board.Open(file));
    OtherConnection other(file);
    ASSERT_TRUE(other.Run("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(board.Report(300, 3));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot store the score: database is locked"), std::string::npos)
        << warnings[0];

    ASSERT_TRUE(other.Run("COMMIT"));
    EXPECT_TRUE(board.Report(400, 4));
    const auto rows = board.Top(10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 400);
}

TEST_F(SqliteLeaderboardTest, AnEmptyNameAMissingFolderOrAnAlienTableIsReported) {
    SqliteLeaderboard board = Make();
    // SQLite would take an empty name for a throw-away database.
    EXPECT_FALSE(board.Open(""));
    EXPECT_FALSE(board.IsOpen());
    EXPECT_FALSE(board.Open(scratch.Path() / "absent" / "leaderboard.sqlite3"));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("not a usable file name"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("unable to open database file"), std::string::npos) << warnings[1];

    {
        OtherConnection other(file);
        ASSERT_TRUE(other.Run("CREATE TABLE scores (name TEXT)"));
    }
    EXPECT_FALSE(board.Open(file));
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[2].find("no such column: score"), std::string::npos) << warnings[2];
    EXPECT_FALSE(board.Report(1, 1));
}

}  // namespace
}  // namespace twintilt
