#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace twintilt {

// The desktop leaderboard: scores (hundredths of a second) with the UTC date of the run and its
// seed, kept in an SQLite file. Another program may lock the file for a while: calls then give up
// after the busy timeout and say so, and the caller tries again later. A damaged file is moved
// aside (renamed beside itself with the date) and a fresh board started in its place. Failures
// are reported through the warning sink. Values only ever reach SQL as bound parameters.
class SqliteLeaderboard {
public:
    using WarningSink = std::function<void(const std::string&)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Calls run on the frame loop, so a locked file is waited for no longer than this by default.
    static constexpr std::chrono::milliseconds kFrameBusyTimeout{20};

    struct Row {
        std::int64_t id = 0;
        std::int64_t score = 0;  // hundredths of a second
        std::string date;        // ISO-8601 UTC, "2024-05-01T12:34:56Z"
        std::uint64_t seed = 0;
        std::optional<std::string> replay;  // a replay file's path, when one was kept
        bool verified = false;
    };

    // A run to store, dated when it was reported so that a late write keeps its date.
    struct NewRun {
        std::int64_t score = 0;
        std::uint64_t seed = 0;
        std::string replay;  // empty when none was kept
        std::string date;
    };
    enum class Written { Yes, Locked, Refused };

    enum class OpenMode {
        CreateOrReplaceDamaged,  // the game's own board: made when missing, restarted when damaged
        ExistingOnly,            // a board named by the player: never created or moved
    };

    // `clock` dates the runs (the system clock when empty); a locked database is retried for up
    // to `busyTimeout` before a call gives up.
    explicit SqliteLeaderboard(WarningSink warn, Clock clock = {},
                               std::chrono::milliseconds busyTimeout = kFrameBusyTimeout);
    ~SqliteLeaderboard();
    SqliteLeaderboard(const SqliteLeaderboard&) = delete;
    SqliteLeaderboard& operator=(const SqliteLeaderboard&) = delete;

    // Opens the database and readies its table; false (reported) when it cannot be used at all.
    // A file locked by another program opens and is readied by the first call after the lock
    // goes. Replaces any database opened before.
    bool Open(const std::filesystem::path& file, OpenMode mode = OpenMode::CreateOrReplaceDamaged);
    [[nodiscard]] bool IsOpen() const { return db != nullptr; }
    [[nodiscard]] std::chrono::milliseconds BusyTimeout() const { return busy; }
    // Where a damaged board was moved to, by this Open or an earlier one, while it is kept there.
    [[nodiscard]] const std::optional<std::filesystem::path>& DamagedBoard() const { return damaged; }

    [[nodiscard]] NewRun Stamp(std::int64_t score, std::uint64_t seed, std::string replay = {}) const;
    // Stores a run: Locked (unreported) while another program holds the file, so the caller can
    // try again; Refused (reported) when the database is unavailable or refuses the write.
    [[nodiscard]] Written Write(const NewRun& run);
    // Marks the run kept with this replay file and score as verified; false when no such run is
    // stored (or the database is unavailable, reported).
    [[nodiscard]] bool MarkVerified(std::string_view replay, std::int64_t score);
    // The best `count` runs, highest score first, earlier runs first among equal scores; nothing
    // (reported) when they cannot be read.
    [[nodiscard]] std::optional<std::vector<Row>> ReadTop(int count);
    // ReadTop, with an unreadable board read as an empty one.
    [[nodiscard]] std::vector<Row> Top(int count);
    // The id of the most recently stored run, or nothing when there is none.
    [[nodiscard]] std::optional<std::int64_t> Latest();

private:
    enum class Readiness { Ready, Locked, Unusable };
    // Creates the table and prepares the statements once the file can be read.
    Readiness Ready();
    Readiness Prepare();
    // Ready, else false with the lock reported (an unusable board was reported when found).
    bool Usable(std::string_view what);
    bool Connect(int flags);
    // Renames the damaged file aside and starts a fresh board; false (reported)
    // when that fails.
    bool ReplaceDamaged();
    // The newest damaged board kept beside the file.
    [[nodiscard]] std::optional<std::filesystem::path> KeptDamagedBoard() const;
    // Reports the connection's last error with `what`, and returns false.
    bool Fail(std::string_view what);
    void Close();
    [[nodiscard]] std::string Now() const;

    WarningSink warning;
    Clock now;
    std::chrono::milliseconds busy;
    std::string path;
    OpenMode openMode = OpenMode::CreateOrReplaceDamaged;
    std::optional<std::filesystem::path> damaged;
    sqlite3* db = nullptr;
    bool prepared = false;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* top = nullptr;
    sqlite3_stmt* latest = nullptr;
    sqlite3_stmt* verify = nullptr;
};

}  // namespace twintilt
