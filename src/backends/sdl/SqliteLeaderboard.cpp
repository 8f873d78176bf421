#include "backends/sdl/SqliteLeaderboard.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "core/UtcTime.h"

namespace twintilt {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " score INTEGER NOT NULL,"
    " date TEXT NOT NULL,"
    " seed INTEGER NOT NULL,"
    " replay TEXT,"
    " verified INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (score DESC, id);";
constexpr const char* kInsert = "INSERT INTO scores (score, date, seed, replay) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kTop =
    "SELECT id, score, date, seed, replay, verified FROM scores ORDER BY score DESC, id ASC LIMIT ?1";
constexpr const char* kLatest = "SELECT MAX(id) FROM scores";
constexpr const char* kVerify = "UPDATE scores SET verified = 1 WHERE replay = ?1 AND score = ?2";

// Leaves a statement ready for its next use however the call ends.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : held(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(held);
        sqlite3_clear_bindings(held);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* held;
};

std::string Hint(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return " (another program holds the leaderboard locked)";
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return " (the file is damaged; move it away to start a new leaderboard)";
        default:
            return "";
    }
}

std::string Text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace

SqliteLeaderboard::SqliteLeaderboard(WarningSink warn, Clock clock, std::chrono::milliseconds busyTimeout)
    : warning(std::move(warn)),
      now(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })),
      busy(busyTimeout) {}

SqliteLeaderboard::~SqliteLeaderboard() { Close(); }

void SqliteLeaderboard::Close() {
    sqlite3_finalize(insert);
    sqlite3_finalize(top);
    sqlite3_finalize(latest);
    sqlite3_finalize(verify);
    insert = top = latest = verify = nullptr;
    sqlite3_close_v2(db);
    db = nullptr;
}

bool SqliteLeaderboard::Fail(std::string_view what) {
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
    const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
    if (warning) warning("leaderboard " + path + ": " + std::string(what) + ": " + reason + Hint(code));
    return false;
}

bool SqliteLeaderboard::Open(const std::filesystem::path& file) {
    Close();
    // An absolute name can never be read as an SQLite URI with options of its own.
    std::error_code error;
    path = std::filesystem::absolute(file, error).string();
    if (error || file.empty()) {
        path = file.string();
        if (warning) {
            warning("leaderboard \"" + path + "\": not a usable file name; scores are not kept this run");
        }
        return false;
    }
    const int opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const bool ready =
        opened == SQLITE_OK && sqlite3_extended_result_codes(db, 1) == SQLITE_OK &&
        sqlite3_busy_timeout(db, static_cast<int>(std::min<long long>(busy.count(), INT_MAX))) == SQLITE_OK &&
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, kTop, -1, &top, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, kLatest, -1, &latest, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, kVerify, -1, &verify, nullptr) == SQLITE_OK;
    if (ready) return true;
    Fail("cannot be opened, scores are not kept this run");
    Close();
    return false;
}

bool SqliteLeaderboard::Report(std::int64_t score, std::uint64_t seed, std::string_view replay) {
    if (!db) return false;
    const ResetOnExit reset(insert);
    const std::string date = Now();
    // SQLite integers are signed 64-bit: the seed is kept as its bit pattern.
    const bool bound = sqlite3_bind_int64(insert, 1, score) == SQLITE_OK &&
                       sqlite3_bind_text(insert, 2, date.data(), static_cast<int>(date.size()),
                                         SQLITE_TRANSIENT) == SQLITE_OK &&
                       sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(seed)) == SQLITE_OK &&
                       (replay.empty() ? sqlite3_bind_null(insert, 4)
                                       : sqlite3_bind_text64(insert, 4, replay.data(), replay.size(),
                                                             SQLITE_TRANSIENT, SQLITE_UTF8)) == SQLITE_OK;
    if (!bound || sqlite3_step(insert) != SQLITE_DONE) return Fail("cannot store the score");
    return true;
}

bool SqliteLeaderboard::MarkVerified(std::string_view replay, std::int64_t score) {
    if (!db) return false;
    const ResetOnExit reset(verify);
    const bool bound = sqlite3_bind_text64(verify, 1, replay.data(), replay.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8) == SQLITE_OK &&
                       sqlite3_bind_int64(verify, 2, score) == SQLITE_OK;
    if (!bound || sqlite3_step(verify) != SQLITE_DONE) return Fail("cannot mark the run verified");
    return sqlite3_changes(db) > 0;
}

std::vector<SqliteLeaderboard::Row> SqliteLeaderboard::Top(int count) {
    std::vector<Row> rows;
    if (!db || count <= 0) return rows;
    const ResetOnExit reset(top);
    if (sqlite3_bind_int(top, 1, count) != SQLITE_OK) {
        Fail("cannot read the scores");
        return rows;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(top)) == SQLITE_ROW) {
        Row row;
        row.id = sqlite3_column_int64(top, 0);
        row.score = sqlite3_column_int64(top, 1);
        row.date = Text(top, 2);
        row.seed = static_cast<std::uint64_t>(sqlite3_column_int64(top, 3));
        if (sqlite3_column_type(top, 4) != SQLITE_NULL) row.replay = Text(top, 4);
        row.verified = sqlite3_column_int64(top, 5) != 0;
        rows.push_back(std::move(row));
    }
    if (step != SQLITE_DONE) {
        Fail("cannot read the scores");
        rows.clear();
    }
    return rows;
}

std::optional<std::int64_t> SqliteLeaderboard::Latest() {
    if (!db) return std::nullopt;
    const ResetOnExit reset(latest);
    const int step = sqlite3_step(latest);
    if (step != SQLITE_ROW) {
        Fail("cannot read the latest score");
        return std::nullopt;
    }
    if (sqlite3_column_type(latest, 0) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(latest, 0);
}

std::string SqliteLeaderboard::Now() const {
    const UtcTime at = UtcTime::Of(now());
    char text[32] = {};
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", at.year, at.month, at.day, at.hour,
                  at.minute, at.second);
    return text;
}

}  // namespace twintilt
