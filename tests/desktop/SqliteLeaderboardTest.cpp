/*
 * Tests the SQLite leaderboard directly, without the game services above it. Runs are first
 * stamped with a date and seed and then written, so a write refused by a lock can be tried again
 * with the same run. The tests cover ranking, literal storage of odd texts, damaged files set
 * aside, boards named by the player, and locks held by the sqlite3 shell. Warnings are collected
 * in the fixture, and their exact number is part of what is checked.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LockHolder.h"
#include "backends/sdl/SqliteLeaderboard.h"
#include "support/ScratchFolder.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using Written = SqliteLeaderboard::Written;

// A second program's connection to the same file.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~OtherConnection() { sqlite3_close(db); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    // False for any SQL error, so a test can also use it to show that a table does not exist.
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
        // Each reading moves the clock on a minute: the first run stamped is dated 12:00, the next
        // 12:01. The counter belongs to the fixture, so it runs on across the boards of one test.
        // Opening a sound board does not use up a minute, but setting a damaged one aside does.
        return SqliteLeaderboard([this](const std::string& text) { warnings.push_back(text); },
                                 [this] { return sys_days{2024y / May / 1} + 12h + minutes(minute++); },
                                 milliseconds(20));
    }

    static SqliteLeaderboard::Written Report(SqliteLeaderboard& board, std::int64_t score, std::uint64_t seed,
                                             std::string replay = {}) {
        // Stamping fixes the date and writing stores the row; tests about locks call the two apart
        // to write one run several times.
        return board.Write(board.Stamp(score, seed, std::move(replay)));
    }
    static std::string Bytes(const fs::path& of) {
        std::ifstream in(of, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ScratchFolder scratch;
    fs::path file = scratch.Path() / "leaderboard.sqlite3";
    std::vector<std::string> warnings;
    int minute = 0;
};

TEST_F(SqliteLeaderboardTest, ScoresComeBackBestFirstWithTheirDatesSeedsAndTheLatestRun) {
    // The score 1200 appears twice, as the second and fourth runs, to test how ties are ranked.
    const std::int64_t scores[] = {500, 1200, 300, 1200, 800, 50, 900, 100, 700, 600, 400, 200};
    {
        SqliteLeaderboard board = Make();
        ASSERT_TRUE(board.Open(file));
        EXPECT_TRUE(board.Top(10).empty());
        EXPECT_FALSE(board.Latest().has_value());
        std::uint64_t seed = 1;
        for (const std::int64_t score : scores) EXPECT_EQ(Report(board, score, seed++), Written::Yes);
        // SQLite integers are signed 64-bit, so the largest unsigned seed shows whether the upper
        // half of the range survives storage.
        EXPECT_EQ(Report(board, 0, 0xFFFFFFFFFFFFFFFFull), Written::Yes);
    }
    // A second object on the same file, so every row checked below was read back from disk.
    SqliteLeaderboard reopened = Make();
    ASSERT_TRUE(reopened.Open(file));
    const std::vector<SqliteLeaderboard::Row> top = reopened.Top(10);
    ASSERT_EQ(top.size(), 10u);
    std::vector<std::int64_t> ranked;
    for (const auto& row : top) ranked.push_back(row.score);
    // Thirteen rows were written; 100, 50 and 0 fall outside the best ten.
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
    // The run of 0 was written last and ranks last, so the latest run cannot be confused with the
    // best one.
    EXPECT_EQ(reopened.Latest(), all.back().id);
    EXPECT_TRUE(reopened.Top(0).empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SqliteLeaderboardTest, ValuesThatLookLikeSqlAreStoredAndMatchedLiterally) {
    SqliteLeaderboard board = Make();
    ASSERT_TRUE(board.Open(file));
    // Quotes, a closing bracket, a statement, a comment mark, a backslash and bytes beyond ASCII:
    // pasted into the SQL text, this would end the string early.
    const std::string replay = "/tmp/run'); DROP TABLE scores; --\"\\ \xe2\x9c\x93";
    ASSERT_EQ(Report(board, 4200, 7, replay), Written::Yes);
    ASSERT_EQ(Report(board, 100, 8), Written::Yes);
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

// Fills a board with enough runs to span several pages, so damage can lie past its header.
void FillSeveralPages(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The recursive query counts from 1 to 400 and adds one row for each number, with long replay
    // names so that the table outgrows its first pages. The columns are ones the board accepts, so
    // only the later damage can make it unusable.
    EXPECT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, score INTEGER NOT NULL,"
                     " date TEXT NOT NULL, seed INTEGER NOT NULL, replay TEXT,"
                     " verified INTEGER NOT NULL DEFAULT 0);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                     " INSERT INTO scores (score, date, seed, replay) SELECT i, '2024-01-01T00:00:00Z', i,"
                     " '/replays/a-long-enough-name-to-fill-pages-' || i FROM n;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(SqliteLeaderboardTest, ADamagedBoardIsKeptAsideWithTheDateAndAFreshOneStarted) {
    const struct {
        const char* what;
        void (*damage)(const fs::path&);
    } cases[] = {
        {"garbage bytes",
         [](const fs::path& at) { std::ofstream(at, std::ios::binary) << std::string(4096, 'Z'); }},
        {"a damaged page past the header",
         [](const fs::path& at) {
             FillSeveralPages(at);
             std::fstream bytes(at, std::ios::binary | std::ios::in | std::ios::out);
             // With pages of 4096 bytes, offset 8192 is the start of the third page. The header on
             // the first page stays sound, so the damage is found only by looking further into the
             // file.
             bytes.seekp(2 * 4096);
             bytes << std::string(4096, 'Z');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty folder, no warnings and the clock back at 12:00, so both
        // expect the same name for the board kept aside.
        fs::remove_all(scratch.Path());
        fs::create_directories(scratch.Path());
        warnings.clear();
        minute = 0;
        c.damage(file);
        const std::string before = Bytes(file);

        SqliteLeaderboard board = Make();
        ASSERT_TRUE(board.Open(file));
        // Dated by the board's clock: 2024-05-01 12:00:00 UTC.
        const fs::path aside = file.string() + ".damaged-20240501-120000";
        ASSERT_EQ(board.DamagedBoard(), aside);
        // The damaged file is kept byte for byte, so whatever can be rescued from it is still
        // there.
        EXPECT_EQ(Bytes(aside), before);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("was damaged; it is kept as " + aside.string()), std::string::npos)
            << warnings[0];

        EXPECT_EQ(Report(board, 700, 3), Written::Yes);
        // ReadTop() gives nullopt when the board cannot be read; the empty vector turns that into
        // a failed size check.
        ASSERT_EQ(board.ReadTop(10).value_or(std::vector<SqliteLeaderboard::Row>{}).size(), 1u);
        SqliteLeaderboard reopened = Make();
        ASSERT_TRUE(reopened.Open(file));
        EXPECT_EQ(reopened.DamagedBoard(), aside) << "said for as long as the damaged board is kept";
        EXPECT_EQ(reopened.Top(10).size(), 1u);
        // Still one warning: reopening finds the board kept aside but no new damage.
        EXPECT_EQ(warnings.size(), 1u) << warnings.back();
    }

    // A second damaged board found in the same second does not replace the first one kept.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, 'Y');
    // This clock stands still at 12:00:00, the time in the name kept by the last case, so the name
    // is already taken and the new one gets -2.
    SqliteLeaderboard again([](const std::string&) {}, [] { return sys_days{2024y / May / 1} + 12h; });
    ASSERT_TRUE(again.Open(file));
    EXPECT_EQ(again.DamagedBoard(), fs::path(file.string() + ".damaged-20240501-120000-2"));
    EXPECT_EQ(Bytes(file.string() + ".damaged-20240501-120000-2"), std::string(4096, 'Y'));

    // Once the player removes the damaged boards kept, the board stops saying so.
    fs::remove(file.string() + ".damaged-20240501-120000");
    fs::remove(file.string() + ".damaged-20240501-120000-2");
    // Opening the same object again looks afresh for damaged boards kept beside the file.
    ASSERT_TRUE(again.Open(file));
    EXPECT_FALSE(again.DamagedBoard().has_value());
}

TEST_F(SqliteLeaderboardTest, ABoardNamedByThePlayerIsNeitherCreatedNorMoved) {
    SqliteLeaderboard board = Make();
    // With ExistingOnly a missing file is a failure; the default mode would create it.
    EXPECT_FALSE(board.Open(file, SqliteLeaderboard::OpenMode::ExistingOnly));
    EXPECT_FALSE(fs::exists(file));

    std::ofstream(file, std::ios::binary) << std::string(4096, 'Z');
    EXPECT_FALSE(board.Open(file, SqliteLeaderboard::OpenMode::ExistingOnly));
    EXPECT_FALSE(board.IsOpen());
    EXPECT_EQ(Bytes(file), std::string(4096, 'Z'));
    // One entry in the folder means that nothing was set aside or created next to the damaged
    // file.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), fs::directory_iterator()), 1);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("damaged"), std::string::npos) << warnings[1];

    const fs::path other = scratch.Path() / "other.sqlite3";
    {
        // The block closes this connection before the board opens the file.
        OtherConnection connection(other);
        ASSERT_TRUE(connection.Run("CREATE TABLE notes (text TEXT)"));
    }
    EXPECT_FALSE(board.Open(other, SqliteLeaderboard::OpenMode::ExistingOnly));
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[2].find("no such table: scores"), std::string::npos) << warnings[2];
    OtherConnection check(other);
    // The query has to fail: if it ran, opening would have added a scores table to a database that
    // is not a leaderboard.
    EXPECT_FALSE(check.Run("SELECT * FROM scores")) << "the player's other database was given our table";
}

TEST_F(SqliteLeaderboardTest, ALockHeldAtStartUpOnlyDelaysTheBoard) {
    {
        SqliteLeaderboard first = Make();
        ASSERT_TRUE(first.Open(file));
        ASSERT_EQ(Report(first, 100, 1), Written::Yes);
    }
    testing::LockHolder lock(file);
    SqliteLeaderboard board = Make();
    // A lock is not a failure to open: the board counts as open, warns once, and leaves its work
    // on the file until later.
    EXPECT_TRUE(board.Open(file));
    EXPECT_TRUE(board.IsOpen());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("another program holds it locked"), std::string::npos) << warnings[0];
    // Stamped at 12:01, since the first board's run took 12:00. The date is checked after the lock
    // has gone.
    const SqliteLeaderboard::NewRun run = board.Stamp(200, 2);
    EXPECT_EQ(board.Write(run), Written::Locked);
    // A locked board gives nullopt, which differs from the empty list of a board without scores.
    EXPECT_FALSE(board.ReadTop(10).has_value());

    lock.Release();
    EXPECT_EQ(board.Write(run), Written::Yes);
    const auto rows = board.Top(10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].score, 200);
    // The run keeps the date it was reported at, not the one it was written at.
    EXPECT_EQ(rows[0].date, "2024-05-01T12:01:00Z");
    EXPECT_FALSE(board.DamagedBoard().has_value()) << "a locked file is not a damaged one";
}

TEST_F(SqliteLeaderboardTest, ALockTakenDuringPlayDelaysThatWriteUntilItGoes) {
    SqliteLeaderboard board = Make();
    ASSERT_TRUE(board.Open(file));
    testing::LockHolder lock(file);
    const SqliteLeaderboard::NewRun run = board.Stamp(300, 3, "/replays/run.ttreplay");
    // Trying twice shows that a locked write leaves the run unchanged and can be repeated.
    EXPECT_EQ(board.Write(run), Written::Locked);
    EXPECT_EQ(board.Write(run), Written::Locked);
    EXPECT_TRUE(warnings.empty()) << "the caller says that a write waits";

    lock.Release();
    EXPECT_EQ(board.Write(run), Written::Yes);
    // Exactly one row: the two locked tries left nothing behind that the third would duplicate.
    const auto rows = board.Top(10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 300);
    EXPECT_EQ(rows[0].replay, "/replays/run.ttreplay");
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
    // A sound database whose scores table has other columns is rejected with SQLite's own message,
    // even in the default mode.
    EXPECT_FALSE(board.Open(file));
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[2].find("no such column: score"), std::string::npos) << warnings[2];
    // Refused, not Locked: no board is open, so waiting and trying again would not help.
    EXPECT_EQ(Report(board, 1, 1), Written::Refused);
}

}  // namespace
}  // namespace twintilt
