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
// seed, kept in an SQLite file. A database that cannot be opened, is locked by another program
// or is damaged is reported through the warning sink; from then on reports fail and queries
// answer nothing, and the file is left as it was. Values only ever reach SQL as bound parameters.
class SqliteLeaderboard {
public:
    using WarningSink = std::function<void(const std::string&)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Row {
        std::int64_t id = 0;
        std::int64_t score = 0;  // hundredths of a second
        std::string date;        // ISO-8601 UTC, "2024-05-01T12:34:56Z"
        std::uint64_t seed = 0;
        std::optional<std::string> replay;  // a replay file's path, when one was kept
        bool verified = false;
    };

    // `clock` dates the reports (the system clock when empty); a locked database is retried for
    // up to `busyTimeout` before a call gives up, kept short because calls run on the frame loop.
    explicit SqliteLeaderboard(WarningSink warn, Clock clock = {},
                               std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(250));
    ~SqliteLeaderboard();
    SqliteLeaderboard(const SqliteLeaderboard&) = delete;
    SqliteLeaderboard& operator=(const SqliteLeaderboard&) = delete;

    // Opens or creates the database in an existing folder and readies its table; false (reported)
    // when that fails. Replaces any database opened before.
    bool Open(const std::filesystem::path& file);
    [[nodiscard]] bool IsOpen() const { return db != nullptr; }

    // Stores a run; false (reported) when the database is unavailable or refuses the write.
    [[nodiscard]] bool Report(std::int64_t score, std::uint64_t seed, std::string_view replay = {});
    // Marks the run kept with this replay file and score as verified; false when no such run is
    // stored (or the database is unavailable, reported).
    [[nodiscard]] bool MarkVerified(std::string_view replay, std::int64_t score);
    // The best `count` runs, highest score first, earlier runs first among equal scores.
    [[nodiscard]] std::vector<Row> Top(int count);
    // The id of the most recently stored run, or nothing when there is none.
    [[nodiscard]] std::optional<std::int64_t> Latest();

private:
    // Reports the connection's last error with `what`, and returns false.
    bool Fail(std::string_view what);
    void Close();
    [[nodiscard]] std::string Now() const;

    WarningSink warning;
    Clock now;
    std::chrono::milliseconds busy;
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* top = nullptr;
    sqlite3_stmt* latest = nullptr;
    sqlite3_stmt* verify = nullptr;
};

}  // namespace twintilt
