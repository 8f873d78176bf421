/*
 * Stores scores in an SQLite file and reports trouble through the warning callback and the return
 * values. Open makes the connection; Ready then checks the file, creates the table where allowed
 * and prepares the four statements. Reads and writes all pass through Ready first, so a board that
 * was locked at Open comes into use once the lock is gone, and after that Ready returns at once. A
 * board that proves unusable is closed, which leaves the connection null and turns later calls
 * into failures until the next Open.
 */
#include "backends/sdl/SqliteLeaderboard.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <system_error>
#include <utility>

#include "core/UtcTime.h"

namespace twintilt {

namespace {

// Runs on boards that already have the table, hence IF NOT EXISTS. AUTOINCREMENT never reuses an
// id, so the largest id is the newest row, and the index has the same order as the ranking query.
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
// Among equal scores the smaller id, stored earlier, ranks first.
constexpr const char* kTop =
    "SELECT id, score, date, seed, replay, verified FROM scores ORDER BY score DESC, id ASC LIMIT ?1";
constexpr const char* kLatest = "SELECT MAX(id) FROM scores";
// Replay and score must both match, and every row where they do is marked. A NULL replay equals
// nothing in SQL, so runs without one are never marked.
constexpr const char* kVerify = "UPDATE scores SET verified = 1 WHERE replay = ?1 AND score = ?2";

// Leaves a statement ready for its next use however the call ends.
class ResetOnExit {
public:
    // Must be made after Ready, as it copies the statement pointer, which is null until then. The
    // reset also ends the read: Latest steps only once, and its statement would otherwise keep a
    // read lock on the file.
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
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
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

bool IsLocked(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

std::string Text(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, so that the byte count belongs to the UTF-8 form. A
    // NULL column gives an empty string.
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace

// An empty clock is replaced by the system's, so the date code need not test for one.
SqliteLeaderboard::SqliteLeaderboard(WarningSink warn, Clock clock, std::chrono::milliseconds busyTimeout)
    : warning(std::move(warn)),
      now(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })),
      busy(busyTimeout) {}

SqliteLeaderboard::~SqliteLeaderboard() { Close(); }

void SqliteLeaderboard::Close() {
    // Statements are finalised before their connection closes. SQLite accepts null for both calls,
    // so this works at any stage of opening and when called twice.
    sqlite3_finalize(insert);
    sqlite3_finalize(top);
    sqlite3_finalize(latest);
    sqlite3_finalize(verify);
    insert = top = latest = verify = nullptr;
    prepared = false;
    sqlite3_close_v2(db);
    db = nullptr;
}

// Reads the connection's last error, so it has to run before Close or another SQLite call. It
// returns false so that callers can fail in one statement.
bool SqliteLeaderboard::Fail(std::string_view what) {
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
    const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
    if (warning) warning("leaderboard " + path + ": " + std::string(what) + ": " + reason + Hint(code));
    return false;
}

// SQLite usually hands out a connection even when opening fails; the caller takes the message from
// it with Fail and then has to Close it. The timeout is capped before it is narrowed: 3000000000
// ms becomes 2147483647.
bool SqliteLeaderboard::Connect(int flags) {
    return sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK &&
           sqlite3_extended_result_codes(db, 1) == SQLITE_OK &&
           sqlite3_busy_timeout(db, static_cast<int>(std::min<long long>(busy.count(), INT_MAX))) ==
               SQLITE_OK;
}

bool SqliteLeaderboard::Open(const std::filesystem::path& file, OpenMode mode) {
    Close();
    damaged.reset();
    openMode = mode;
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
    // Without the create flag a mistyped name fails here instead of leaving an empty file behind.
    if (!Connect(SQLITE_OPEN_READWRITE | (mode == OpenMode::ExistingOnly ? 0 : SQLITE_OPEN_CREATE))) {
        Fail("cannot be opened, scores are not kept this run");
        Close();
        return false;
    }
    // Finds a board set aside in an earlier run. It comes before Ready, which writes the newer
    // name over it when it has to replace the file now.
    if (mode == OpenMode::CreateOrReplaceDamaged) damaged = KeptDamagedBoard();
    switch (Ready()) {
        case Readiness::Ready:
            return true;
        case Readiness::Locked:
            if (warning) {
                warning("leaderboard " + path +
                        ": another program holds it locked; scores are saved once it is free");
            }
            // Counts as open: the connection stays, and the next read or write tries Ready again.
            return true;
        // Ready has already warned and closed the connection.
        case Readiness::Unusable:
            break;
    }
    return false;
}

std::optional<std::filesystem::path> SqliteLeaderboard::KeptDamagedBoard() const {
    const std::filesystem::path board(path);
    // For a board named scores.db this looks for names beginning with "scores.db.damaged-", the
    // form ReplaceDamaged gives them.
    const std::string prefix = board.filename().string() + ".damaged-";
    std::optional<std::filesystem::path> newest;
    std::error_code error;
    // Errors go into the error code, so an unreadable folder ends the search instead of throwing.
    for (std::filesystem::directory_iterator entry(board.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path name = entry->path().filename();
        // The dates in the names sort as the times they were set aside.
        if (name.string().starts_with(prefix) && (!newest || name > newest->filename()))
            newest = entry->path();
    }
    return newest;
}

SqliteLeaderboard::Readiness SqliteLeaderboard::Ready() {
    if (prepared) return Readiness::Ready;
    // The quick check reads every page, so damage anywhere in the file is found before it is used.
    std::string verdict;
    const int checked = sqlite3_exec(
        db, "PRAGMA quick_check",
        [](void* first, int columns, char** values, char**) {
            // The check gives the single row "ok", or a row for each problem; only the first is
            // kept, for the warning.
            auto& text = *static_cast<std::string*>(first);
            if (text.empty() && columns > 0 && values[0]) text = values[0];
            return 0;
        },
        &verdict, nullptr);
    // Nothing is closed or marked here, so the next call runs the whole check again.
    if (IsLocked(checked)) return Readiness::Locked;
    // Damage shows in two ways: the check itself fails with one of these codes, or it runs to its
    // end and reports something other than "ok".
    const bool isDamaged = (checked & 0xff) == SQLITE_NOTADB || (checked & 0xff) == SQLITE_CORRUPT ||
                           (checked == SQLITE_OK && verdict != "ok");
    if (isDamaged && openMode == OpenMode::CreateOrReplaceDamaged) {
        if (!ReplaceDamaged()) {
            Close();
            return Readiness::Unusable;
        }
        // The file made in its place is new, so only its table is missing.
        return Prepare();
    }
    // Only a check that ran to its end has a verdict to quote. One that failed goes on to the next
    // branch, where Fail gives SQLite's message and the hint.
    if (isDamaged && checked == SQLITE_OK) {
        if (warning)
            warning("leaderboard " + path + ": the file is damaged (" + verdict + "); it is left as it is");
        Close();
        return Readiness::Unusable;
    }
    if (checked != SQLITE_OK) {
        Fail("cannot be opened, scores are not kept this run");
        Close();
        return Readiness::Unusable;
    }
    return Prepare();
}

bool SqliteLeaderboard::Usable(std::string_view what) {
    if (!db) return false;
    switch (Ready()) {
        case Readiness::Ready:
            return true;
        case Readiness::Locked:
            // Here a lock is a failure with a warning, whereas Write returns Locked silently and
            // leaves the decision to its caller.
            return Fail(what);
        case Readiness::Unusable:
            break;
    }
    return false;
}

SqliteLeaderboard::Readiness SqliteLeaderboard::Prepare() {
    // A board the player named is only read and marked: another database is never given our table.
    int code =
        openMode == OpenMode::ExistingOnly ? SQLITE_OK : sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    // After the first error the remaining statements are skipped and the code is kept. With
    // ExistingOnly, a database without a scores table fails here, because preparing a statement
    // looks up its table.
    for (auto [sql, statement] : {std::pair{kInsert, &insert}, std::pair{kTop, &top},
                                  std::pair{kLatest, &latest}, std::pair{kVerify, &verify}}) {
        if (code == SQLITE_OK) code = sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
    }
    if (code == SQLITE_OK) {
        prepared = true;
        return Readiness::Ready;
    }
    if (IsLocked(code)) {
        // The next try prepares all four again into the same pointers, so those made before the
        // lock are released first.
        for (sqlite3_stmt** statement : {&insert, &top, &latest, &verify}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        return Readiness::Locked;
    }
    // Fail needs the open connection for its message, so Close follows it.
    Fail("cannot be opened, scores are not kept this run");
    Close();
    return Readiness::Unusable;
}

bool SqliteLeaderboard::ReplaceDamaged() {
    const UtcTime at = UtcTime::Of(now());
    char stamp[32] = {};
    // Zero padding makes the names sort by time: hour 9 is written 09 and comes before 10.
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02d%02d%02d", at.year, at.month, at.day, at.hour,
                  at.minute, at.second);
    std::string aside = path + ".damaged-" + stamp;
    std::error_code error;
    // Boards set aside within the same second get "-2", "-3" and so on, so an earlier one is not
    // overwritten.
    for (int copy = 2; std::filesystem::exists(aside, error); ++copy)
        aside = path + ".damaged-" + stamp + "-" + std::to_string(copy);
    // The connection is closed before the move, since SQLite must not have its file renamed
    // beneath it and some systems refuse to move an open file.
    Close();
    std::filesystem::rename(path, aside, error);
    if (error) {
        if (warning) {
            warning("leaderboard " + path + ": the file is damaged and cannot be moved aside to " + aside +
                    " (" + error.message() + "); scores are not kept this run");
        }
        return false;
    }
    // Recorded only once the move has succeeded, so it names a file that was really set aside.
    damaged = aside;
    if (warning)
        warning("leaderboard " + path + ": the file was damaged; it is kept as " + aside +
                " and a new board is started");
    // The old name is free now, so this creates an empty file; Ready then calls Prepare for its
    // table. On failure Ready does the closing.
    if (!Connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        Fail("a new board cannot be made, scores are not kept this run");
        return false;
    }
    return true;
}

SqliteLeaderboard::NewRun SqliteLeaderboard::Stamp(std::int64_t score, std::uint64_t seed,
                                                   std::string replay) const {
    // The date is taken here and not in Write, so a run that is stored later because of a lock
    // keeps the time it was stamped.
    return {score, seed, std::move(replay), Now()};
}

SqliteLeaderboard::Written SqliteLeaderboard::Write(const NewRun& run) {
    if (!db) return Written::Refused;
    switch (Ready()) {
        case Readiness::Ready:
            break;
        case Readiness::Locked:
            return Written::Locked;
        case Readiness::Unusable:
            return Written::Refused;
    }
    const ResetOnExit reset(insert);
    // SQLite integers are signed 64-bit: the seed is kept as its bit pattern.
    const bool bound =
        sqlite3_bind_int64(insert, 1, run.score) == SQLITE_OK &&
        sqlite3_bind_text(insert, 2, run.date.data(), static_cast<int>(run.date.size()), SQLITE_TRANSIENT) ==
            SQLITE_OK &&
        sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(run.seed)) == SQLITE_OK &&
        (run.replay.empty() ? sqlite3_bind_null(insert, 4)
                            : sqlite3_bind_text64(insert, 4, run.replay.data(), run.replay.size(),
                                                  SQLITE_TRANSIENT, SQLITE_UTF8)) == SQLITE_OK;
    // If a value cannot be bound the insert is not run, and the call ends as Refused. An empty
    // replay is bound as NULL.
    const int step = bound ? sqlite3_step(insert) : SQLITE_MISUSE;
    if (step == SQLITE_DONE) return Written::Yes;
    // Being prepared says nothing about locks held now, so the insert can still meet one, after
    // waiting for the busy timeout.
    if (IsLocked(step)) return Written::Locked;
    Fail("cannot store the score");
    return Written::Refused;
}

bool SqliteLeaderboard::MarkVerified(std::string_view replay, std::int64_t score) {
    if (!Usable("cannot mark the run verified")) return false;
    const ResetOnExit reset(verify);
    const bool bound = sqlite3_bind_text64(verify, 1, replay.data(), replay.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8) == SQLITE_OK &&
                       sqlite3_bind_int64(verify, 2, score) == SQLITE_OK;
    if (!bound || sqlite3_step(verify) != SQLITE_DONE) return Fail("cannot mark the run verified");
    // False without a warning means that no row has this replay and score.
    return sqlite3_changes(db) > 0;
}

// Nothing means the read failed, while an empty list means there are no rows to give.
std::optional<std::vector<SqliteLeaderboard::Row>> SqliteLeaderboard::ReadTop(int count) {
    if (!Usable("cannot read the scores")) return std::nullopt;
    std::vector<Row> rows;
    // SQLite takes a negative LIMIT as no limit, so a count of -1 would otherwise return the whole
    // table.
    if (count <= 0) return rows;
    const ResetOnExit reset(top);
    if (sqlite3_bind_int(top, 1, count) != SQLITE_OK) {
        Fail("cannot read the scores");
        return std::nullopt;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(top)) == SQLITE_ROW) {
        Row row;
        row.id = sqlite3_column_int64(top, 0);
        row.score = sqlite3_column_int64(top, 1);
        row.date = Text(top, 2);
        // Undoes the cast in Write: the largest seed, 18446744073709551615, is stored as -1 and
        // comes back unchanged.
        row.seed = static_cast<std::uint64_t>(sqlite3_column_int64(top, 3));
        if (sqlite3_column_type(top, 4) != SQLITE_NULL) row.replay = Text(top, 4);
        row.verified = sqlite3_column_int64(top, 5) != 0;
        rows.push_back(std::move(row));
    }
    // The loop ends on any result but a row, and only SQLITE_DONE means the end was reached. After
    // an error the rows read so far are dropped, so a partial list is not taken for the full one.
    if (step != SQLITE_DONE) {
        Fail("cannot read the scores");
        return std::nullopt;
    }
    return rows;
}

std::vector<SqliteLeaderboard::Row> SqliteLeaderboard::Top(int count) {
    // Callers that need to tell a failed read from an empty board use ReadTop instead.
    return ReadTop(count).value_or(std::vector<Row>{});
}

std::optional<std::int64_t> SqliteLeaderboard::Latest() {
    if (!Usable("cannot read the latest score")) return std::nullopt;
    const ResetOnExit reset(latest);
    const int step = sqlite3_step(latest);
    // MAX yields one row even for an empty table, so getting no row is an error.
    if (step != SQLITE_ROW) {
        Fail("cannot read the latest score");
        return std::nullopt;
    }
    // That row holds NULL when there are no scores, which gives nothing, without a warning.
    if (sqlite3_column_type(latest, 0) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(latest, 0);
}

std::string SqliteLeaderboard::Now() const {
    return UtcTime::Of(now()).Iso8601();
}

}  // namespace twintilt
