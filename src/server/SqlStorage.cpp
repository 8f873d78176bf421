/*
 * Stores players, runs, submitted replays and best times in SQL, with the same statements for
 * SQLite and PostgreSQL apart from a few dialect words. Public methods go through Read or Write,
 * which borrow a connection from an idle list; Write adds a transaction. A replay is queued by
 * Submit, leased to a worker by ClaimNext and settled by Finish, which passes a verified time to
 * KeepBest. KeepBest updates the best times and the per-second player counts together, and the
 * ranking methods rely on the two agreeing. The constructors of the concrete storages run Migrate
 * before any other call.
 */
#include "server/SqlStorage.h"

#include <algorithm>

#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"

namespace twintilt::server {

namespace {

// Each migration is a list of statements; a database at version N has run the first N.
const std::vector<std::vector<std::string>>& Migrations() {
    // Migrate fills {id} and {blob} with the dialect's column types. The stored version is a count
    // into this list, so a new migration goes at the end: a database that has run an entry does
    // not run it again, even if its text changes.
    static const std::vector<std::vector<std::string>> migrations = {
        {
            "CREATE TABLE players (id {id}, token_hash TEXT NOT NULL UNIQUE, "
            "name TEXT NOT NULL DEFAULT '', created_at_ms BIGINT NOT NULL)",
            "CREATE TABLE runs (id {id}, player_id BIGINT NOT NULL REFERENCES players (id), "
            "seed BIGINT NOT NULL, daily TEXT NOT NULL DEFAULT '', issued_at_ms BIGINT NOT NULL, "
            "submitted INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE submissions (id {id}, run_id BIGINT NOT NULL UNIQUE REFERENCES runs (id), "
            "player_id BIGINT NOT NULL REFERENCES players (id), replay {blob} NOT NULL, "
            "status TEXT NOT NULL, time_cs BIGINT, reason TEXT NOT NULL DEFAULT '', worker BIGINT, "
            "submitted_at_ms BIGINT NOT NULL, finished_at_ms BIGINT)",
            "CREATE INDEX submissions_queue ON submissions (id) WHERE status = 'queued'",
            "CREATE INDEX submissions_running ON submissions (worker) WHERE status = 'running'",
            "CREATE TABLE bests (board TEXT NOT NULL, player_id BIGINT NOT NULL REFERENCES players (id), "
            "time_cs BIGINT NOT NULL, achieved_at_ms BIGINT NOT NULL, submission_id BIGINT NOT NULL, "
            "PRIMARY KEY (board, player_id))",
            "CREATE INDEX bests_order ON bests (board, time_cs DESC, player_id)",
        },
        {
            "ALTER TABLE submissions ADD COLUMN claimed_at_ms BIGINT",
        },
        {
            // Players per board and whole second of time, so a rank sums a few thousand counts
            // instead of counting every better entry of a million.
            "CREATE TABLE board_seconds (board TEXT NOT NULL, second BIGINT NOT NULL, "
            "players BIGINT NOT NULL, PRIMARY KEY (board, second))",
            "INSERT INTO board_seconds (board, second, players) "
            "SELECT board, time_cs / 100, COUNT(*) FROM bests GROUP BY board, time_cs / 100",
        }};
    return migrations;
}

std::string Substitute(std::string statement, const std::string& name, const std::string& value) {
    for (std::size_t at = statement.find(name); at != std::string::npos; at = statement.find(name, at)) {
        statement.replace(at, name.size(), value);
        // Goes on after the inserted text, so a value that contained the name itself would not be
        // replaced forever.
        at += value.size();
    }
    return statement;
}

// SQL's BIGINT is signed, so a seed in the upper half is stored as a negative number: 2^64 - 1
// becomes -1, and RunFrom casts it back to the same seed.
std::int64_t AsSigned(std::uint64_t seed) { return static_cast<std::int64_t>(seed); }

RunRecord RunFrom(const SqlRow& row) {
    return {AsInteger(row[0]), AsInteger(row[1]), static_cast<std::uint64_t>(AsInteger(row[2])),
            row[3].value_or(""), AsInteger(row[4])};
}

// RunFrom and SubmissionFrom read by position, so the order here must match their row indexes.
// ClaimNext also counts on the seven submission columns when it appends the replay.
constexpr const char* kRunColumns = "id, player_id, seed, daily, issued_at_ms";
constexpr const char* kSubmissionColumns = "id, run_id, player_id, status, time_cs, reason, submitted_at_ms";

SubmissionRecord SubmissionFrom(const SqlRow& row) {
    SubmissionRecord submission{AsInteger(row[0]),   AsInteger(row[1]), AsInteger(row[2]),
                                row[3].value_or(""), std::nullopt,      row[5].value_or(""),
                                AsInteger(row[6])};
    // The time is NULL while a submission waits or runs, and stays NULL when it is refused;
    // AsInteger would throw on it.
    if (row[4]) submission.timeCs = AsInteger(row[4]);
    return submission;
}

// Needs a query that names bests `b` and players `p`. Ranked reads these four columns by position.
constexpr const char* kEntryColumns = "b.player_id, p.name, b.time_cs, b.achieved_at_ms";

}  // namespace

SqlStorage::SqlStorage(std::function<std::unique_ptr<SqlConnection>()> connector, Dialect words)
    : connect(std::move(connector)), dialect(std::move(words)) {}

std::unique_ptr<SqlConnection> SqlStorage::Take() {
    {
        const std::lock_guard lock(idleMutex);
        if (!idle.empty()) {
            std::unique_ptr<SqlConnection> connection = std::move(idle.back());
            idle.pop_back();
            return connection;
        }
    }
    // Connects outside the lock, so a slow connection does not hold up other threads that take or
    // return one. The number of open connections thus follows the largest number of calls that ran
    // at once.
    return connect();
}

void SqlStorage::Give(std::unique_ptr<SqlConnection> connection) {
    const std::lock_guard lock(idleMutex);
    idle.push_back(std::move(connection));
}

// A connection that failed is dropped rather than handed to the next caller in an unknown state.
template <typename Work>
auto SqlStorage::Read(Work work) {
    std::unique_ptr<SqlConnection> connection = Take();
    auto result = work(*connection);
    Give(std::move(connection));
    return result;
}

// Runs `work` in one transaction: its changes are committed together, or rolled back if it or the
// commit throws, and the exception goes on to the caller. The result is held in a variable until
// after the commit, so `work` must return something; callers with nothing to return give 0.
template <typename Work>
auto SqlStorage::Write(Work work) {
    // Locked before a connection is taken, so waiting writers hold none. Declared before the
    // connection, it is also released after it: on failure the next writer starts only once the
    // failed connection is destroyed.
    std::unique_lock turn(writeMutex, std::defer_lock);
    if (dialect.oneWriter) turn.lock();
    std::unique_ptr<SqlConnection> connection = Take();
    connection->Query(connection->BeginWrite(), {});
    try {
        auto result = work(*connection);
        connection->Query("COMMIT", {});
        Give(std::move(connection));
        return result;
    } catch (...) {
        try {
            // A rollback that fails as well must not hide the first error. The connection is not
            // given back in either case.
            connection->Query("ROLLBACK", {});
        } catch (const SqlError&) {
        }
        throw;
    }
}

// Works in a single transaction, so a failed statement also undoes the migrations before it and
// the version number. For example, a database at version 1 runs the second and third entries and
// ends at version 3, while one already at 3 runs none.
void SqlStorage::Migrate() {
    Write([this](SqlConnection& db) {
        // On PostgreSQL this lock lasts until the transaction ends. Two servers starting together
        // take turns, and the second reads the version only after the first has raised it.
        if (!dialect.migrationLock.empty()) db.Query(dialect.migrationLock);
        db.Query("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const std::vector<SqlRow> found = db.Query("SELECT version FROM schema_version");
        std::int64_t version = found.empty() ? 0 : AsInteger(found[0][0]);
        if (found.empty()) db.Query("INSERT INTO schema_version (version) VALUES (0)");
        // A newer server has changed this database in ways this code does not know, so starting is
        // refused before any table is altered.
        if (version > static_cast<std::int64_t>(Migrations().size())) {
            throw SqlError("the database's schema version " + std::to_string(version) +
                           " is newer than this server knows (" + std::to_string(Migrations().size()) + ")");
        }
        for (; version < static_cast<std::int64_t>(Migrations().size()); ++version) {
            for (const std::string& statement : Migrations()[static_cast<std::size_t>(version)]) {
                db.Query(
                    Substitute(Substitute(statement, "{id}", dialect.idColumn), "{blob}", dialect.blobType));
            }
            db.Query("UPDATE schema_version SET version = ?1", {version + 1});
        }
        return 0;
    });
}

// The hash is UNIQUE, so a second player with the same one makes the insert throw SqlError. The
// name is left out and takes the column's default until SetName is called.
std::int64_t SqlStorage::CreatePlayer(const std::string& tokenHash, std::int64_t nowMs) {
    return Write([&](SqlConnection& db) {
        return AsInteger(
            db.Query("INSERT INTO players (token_hash, created_at_ms) VALUES (?1, ?2) RETURNING id",
                     {tokenHash, nowMs})[0][0]);
    });
}

std::optional<std::pair<std::int64_t, std::string>> SqlStorage::PlayerByTokenHash(
    const std::string& tokenHash) {
    return Read([&](SqlConnection& db) -> std::optional<std::pair<std::int64_t, std::string>> {
        const auto rows = db.Query("SELECT id, token_hash FROM players WHERE token_hash = ?1", {tokenHash});
        if (rows.empty()) return std::nullopt;
        return std::pair{AsInteger(rows[0][0]), rows[0][1].value_or("")};
    });
}

// An id that matches no player changes nothing and raises no error.
void SqlStorage::SetName(std::int64_t playerId, const std::string& name) {
    Write([&](SqlConnection& db) {
        db.Query("UPDATE players SET name = ?1 WHERE id = ?2", {name, playerId});
        return 0;
    });
}

RunRecord SqlStorage::CreateRun(std::int64_t playerId, std::uint64_t seed, const std::string& daily,
                                std::int64_t nowMs) {
    return Write([&](SqlConnection& db) {
        const auto rows = db.Query(
            "INSERT INTO runs (player_id, seed, daily, issued_at_ms) VALUES (?1, ?2, ?3, ?4) RETURNING id",
            {playerId, AsSigned(seed), daily, nowMs});
        // Built from the arguments instead of being read back; only the id comes from the
        // database.
        return RunRecord{AsInteger(rows[0][0]), playerId, seed, daily, nowMs};
    });
}

std::optional<RunRecord> SqlStorage::Run(std::int64_t runId) {
    return Read([&](SqlConnection& db) -> std::optional<RunRecord> {
        const auto rows =
            db.Query(std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = ?1", {runId});
        if (rows.empty()) return std::nullopt;
        return RunFrom(rows[0]);
    });
}

// Marking the run and queueing the replay share a transaction: if the insert fails, the mark is
// undone and the run can still be submitted.
std::optional<std::int64_t> SqlStorage::Submit(const RunRecord& run, const std::string& replay,
                                               std::int64_t nowMs) {
    return Write([&](SqlConnection& db) -> std::optional<std::int64_t> {
        // Tests and sets the mark in one statement, so of two submissions for the same run only
        // one gets a row back. The other, like one for an unknown run, gets nothing.
        if (db.Query("UPDATE runs SET submitted = 1 WHERE id = ?1 AND submitted = 0 RETURNING id", {run.id})
                .empty()) {
            return std::nullopt;
        }
        return AsInteger(
            db.Query("INSERT INTO submissions (run_id, player_id, replay, status, submitted_at_ms) "
                     "VALUES (?1, ?2, ?3, 'queued', ?4) RETURNING id",
                     {run.id, run.playerId, SqlBlob{replay}, nowMs})[0][0]);
    });
}

std::optional<SubmissionRecord> SqlStorage::Submission(std::int64_t submissionId) {
    return Read([&](SqlConnection& db) -> std::optional<SubmissionRecord> {
        const auto rows = db.Query(
            std::string("SELECT ") + kSubmissionColumns + " FROM submissions WHERE id = ?1", {submissionId});
        if (rows.empty()) return std::nullopt;
        return SubmissionFrom(rows[0]);
    });
}

// Puts expired claims back in the queue, then leases the queued submission with the lowest id to
// `worker`. An expired one keeps its id, so it goes ahead of those submitted later. Were the lease
// 60,000 ms, then at 100,000 a claim made at 39,999 would expire and one made at 40,000 would
// stay.
std::optional<ClaimedSubmission> SqlStorage::ClaimNext(std::int64_t worker, std::int64_t nowMs) {
    return Write([&](SqlConnection& db) -> std::optional<ClaimedSubmission> {
        // Claims from before leases were kept have no time: their servers are gone too.
        db.Query(
            "UPDATE submissions SET status = 'queued', worker = NULL WHERE status = 'running' AND "
            "(claimed_at_ms IS NULL OR claimed_at_ms < ?1)",
            {nowMs - kClaimLeaseMs});
        // On PostgreSQL the subquery's lock clause skips rows that another transaction is
        // claiming, so two workers asking at once get different submissions instead of waiting for
        // the same one.
        const auto rows = db.Query(
            std::string(
                "UPDATE submissions SET status = 'running', worker = ?1, claimed_at_ms = ?2 WHERE id = "
                "(SELECT id FROM submissions WHERE status = 'queued' ORDER BY id LIMIT 1 ") +
                dialect.claimLock + ") RETURNING " + kSubmissionColumns + ", replay",
            {worker, nowMs});
        if (rows.empty()) return std::nullopt;
        // The replay is column 7, just after the seven that SubmissionFrom reads. The run is left
        // empty here and filled in by the next query.
        ClaimedSubmission claimed{SubmissionFrom(rows[0]), {}, rows[0][7].value_or(""), worker};
        // Submit queues only a run whose row it has just updated, and nothing here deletes runs,
        // so there is a first row to take.
        claimed.run = RunFrom(db.Query(std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = ?1",
                                       {claimed.submission.runId})[0]);
        return claimed;
    });
}

// Records the verdict on a claimed submission: a time means verified, no time means refused with
// `reason`. Only a verified time reaches the boards, in the same transaction as the status.
void SqlStorage::Finish(const ClaimedSubmission& claimed, std::optional<std::int64_t> timeCs,
                        const std::string& reason, std::int64_t nowMs) {
    Write([&](SqlConnection& db) {
        // The order follows ?1 to ?6 in the update below. The second value stays NULL unless there
        // is a time.
        std::vector<SqlValue> verdict{std::string(timeCs ? "verified" : "refused"),
                                      nullptr,
                                      reason,
                                      nowMs,
                                      claimed.submission.id,
                                      claimed.worker};
        if (timeCs) verdict[1] = *timeCs;
        // A claim handed back to the queue (its worker was thought dead) is another worker's now.
        if (db.Query("UPDATE submissions SET status = ?1, time_cs = ?2, reason = ?3, finished_at_ms = ?4 "
                     "WHERE id = ?5 AND status = 'running' AND worker = ?6 RETURNING id",
                     verdict)
                .empty()) {
            // The late verdict is dropped whole: neither the submission nor a board changes.
            return 0;
        }
        if (!timeCs) return 0;
        // A verified time counts on the first board, and a run with a daily value counts on the
        // board of that name too. Each board keeps its own best, so a time may improve one and not
        // the other.
        std::vector<std::string> boards{""};
        if (!claimed.run.daily.empty()) boards.push_back(claimed.run.daily);
        // Two workers finishing for one player take turns, so the per-second counts stay exact.
        if (!dialect.oneWriter)
            db.Query("SELECT id FROM players WHERE id = ?1 FOR UPDATE", {claimed.run.playerId});
        for (const std::string& board : boards) KeepBest(db, board, claimed, *timeCs, nowMs);
        return 0;
    });
}

// Keeps the higher of the old and new times, and moves the player's count in board_seconds to
// match. It must run inside the caller's transaction, since Better gives wrong ranks if the two
// tables drift apart. Going from 4250 to 4310 takes one player from second 42 and adds one to
// second 43.
void SqlStorage::KeepBest(SqlConnection& db, const std::string& board, const ClaimedSubmission& claimed,
                          std::int64_t timeCs, std::int64_t nowMs) {
    const auto old = db.Query("SELECT time_cs FROM bests WHERE board = ?1 AND player_id = ?2",
                              {board, claimed.run.playerId});
    // An equal time changes nothing, so the player keeps the date and submission that reached it
    // first.
    if (!old.empty() && AsInteger(old[0][0]) >= timeCs) return;
    db.Query(
        "INSERT INTO bests (board, player_id, time_cs, achieved_at_ms, submission_id) "
        "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (board, player_id) DO UPDATE SET "
        "time_cs = excluded.time_cs, achieved_at_ms = excluded.achieved_at_ms, "
        "submission_id = excluded.submission_id",
        {board, claimed.run.playerId, timeCs, nowMs, claimed.submission.id});
    // A player new to the board has no earlier count to take away. If both times fall in one
    // second, this step and the next cancel out.
    if (!old.empty()) {
        db.Query("UPDATE board_seconds SET players = players - 1 WHERE board = ?1 AND second = ?2",
                 {board, AsInteger(old[0][0]) / 100});
    }
    db.Query(
        "INSERT INTO board_seconds (board, second, players) VALUES (?1, ?2, 1) "
        "ON CONFLICT (board, second) DO UPDATE SET players = board_seconds.players + 1",
        {board, timeCs / 100});
}

// Counts the entries with a strictly higher time. For 4250 it sums the players in seconds after
// 42, then counts single entries from 4251 to 4299, so only one second's worth of rows is looked
// at one by one.
std::int64_t SqlStorage::Better(SqlConnection& db, const std::string& board, std::int64_t timeCs) {
    const std::int64_t second = timeCs / 100;
    // SUM over no rows is NULL, which AsInteger refuses, hence the COALESCE.
    const std::int64_t inLaterSeconds = AsInteger(
        db.Query("SELECT COALESCE(SUM(players), 0) FROM board_seconds WHERE board = ?1 AND second > ?2",
                 {board, second})[0][0]);
    const std::int64_t inItsSecond =
        AsInteger(db.Query("SELECT COUNT(*) FROM bests WHERE board = ?1 AND time_cs > ?2 AND time_cs < ?3",
                           {board, timeCs, (second + 1) * 100})[0][0]);
    return inLaterSeconds + inItsSecond;
}

// Puts back whatever this worker still had running. The old claim time can stay, because the
// expiry check looks only at running rows and the next claim overwrites it. A verdict that arrives
// for the old claim no longer matches in Finish.
void SqlStorage::Requeue(std::int64_t worker) {
    Write([&](SqlConnection& db) {
        db.Query(
            "UPDATE submissions SET status = 'queued', worker = NULL WHERE status = 'running' AND worker = "
            "?1",
            {worker});
        return 0;
    });
}

// Rows of consecutive board entries, best first, with their ranks: ties share one.
std::vector<BoardEntry> SqlStorage::Ranked(SqlConnection& db, const std::string& board,
                                           const std::vector<SqlRow>& rows) {
    // The rows must have no gaps and be sorted by time descending, then player id ascending,
    // because only the first one's place is looked up and the others are counted from it.
    std::vector<BoardEntry> entries;
    if (rows.empty()) return entries;
    for (const SqlRow& row : rows) {
        entries.push_back({0, AsInteger(row[0]), row[1].value_or(""), AsInteger(row[2]), AsInteger(row[3])});
    }
    const BoardEntry& first = entries.front();
    const std::int64_t better = Better(db, board, first.timeCs);
    // Entries ahead of the first row in board order, including ties with a lower player id that
    // the rows do not show.
    const std::int64_t before =
        better +
        AsInteger(db.Query("SELECT COUNT(*) FROM bests WHERE board = ?1 AND time_cs = ?2 AND player_id < ?3",
                           {board, first.timeCs, first.playerId})[0][0]);
    entries[0].rank = better + 1;
    // A new time takes the rank of its position. Say the rows are player 7 at 4250, player 9 at
    // 4250 and player 3 at 4100, with two better entries and player 5 also at 4250: `before` is 3,
    // the first two share rank 3, and the last gets 3 + 2 + 1 = 6.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        entries[i].rank = entries[i].timeCs == entries[i - 1].timeCs
                              ? entries[i - 1].rank
                              : before + static_cast<std::int64_t>(i) + 1;
    }
    return entries;
}

// The player id breaks ties, which gives equal times a fixed order and is the order Ranked needs.
std::vector<BoardEntry> SqlStorage::Top(const std::string& board, int limit) {
    return Read([&](SqlConnection& db) {
        return Ranked(db, board,
                      db.Query(std::string("SELECT ") + kEntryColumns +
                                   " FROM bests b JOIN players p ON p.id = b.player_id WHERE b.board = ?1 "
                                   "ORDER BY b.time_cs DESC, b.player_id LIMIT ?2",
                               {board, std::int64_t{limit}}));
    });
}

std::optional<BoardEntry> SqlStorage::Standing(const std::string& board, std::int64_t playerId) {
    return Read([&](SqlConnection& db) -> std::optional<BoardEntry> {
        const auto rows = db.Query(std::string("SELECT ") + kEntryColumns +
                                       " FROM bests b JOIN players p ON p.id = b.player_id "
                                       "WHERE b.board = ?1 AND b.player_id = ?2",
                                   {board, playerId});
        if (rows.empty()) return std::nullopt;
        // With a single row the rank is simply one more than the number of better entries.
        return Ranked(db, board, rows)[0];
    });
}

// Returns up to `span` entries ranked above the player, the player, and up to `span` below, best
// first. A player with no time on this board gets an empty list.
std::vector<BoardEntry> SqlStorage::Around(const std::string& board, std::int64_t playerId, int span) {
    return Read([&](SqlConnection& db) {
        const auto mine = db.Query(std::string("SELECT ") + kEntryColumns +
                                       " FROM bests b JOIN players p ON p.id = b.player_id "
                                       "WHERE b.board = ?1 AND b.player_id = ?2",
                                   {board, playerId});
        if (mine.empty()) return std::vector<BoardEntry>{};
        const std::int64_t time = AsInteger(mine[0][2]);
        // Each side is two index ranges (the player's own time, then the times beyond it): one
        // condition with an OR between them makes PostgreSQL read the whole board.
        const std::string select =
            std::string("SELECT ") + kEntryColumns + " FROM bests b JOIN players p ON p.id = b.player_id ";
        const std::vector<SqlValue> same{board, time, playerId, std::int64_t{span}};
        const std::vector<SqlValue> beyond{board, time, std::int64_t{span}};
        // Up to `span` neighbours on one side, nearest first: `sign` is "<" for those ranked above.
        const auto side = [&](const std::string& sign, const std::string& idOrder,
                              const std::string& timeOrder) {
            auto rows = db.Query(select + "WHERE b.board = ?1 AND b.time_cs = ?2 AND b.player_id " + sign +
                                     " ?3 ORDER BY b.player_id " + idOrder + " LIMIT ?4",
                                 same);
            // The two signs point opposite ways: a tie ranks higher with a smaller id, but
            // otherwise the greater time ranks higher.
            const std::string timeSign = sign == "<" ? ">" : "<";
            for (SqlRow& row : db.Query(select + "WHERE b.board = ?1 AND b.time_cs " + timeSign +
                                            " ?2 ORDER BY b.time_cs " + timeOrder + ", b.player_id " +
                                            idOrder + " LIMIT ?3",
                                        beyond)) {
                rows.push_back(std::move(row));
            }
            // Each query may bring `span` rows, so together they can hold twice that. Ties come
            // first and are nearest, so the cut drops the farthest.
            if (rows.size() > static_cast<std::size_t>(span)) rows.resize(static_cast<std::size_t>(span));
            return rows;
        };
        const std::vector<SqlRow> above = side("<", "DESC", "ASC");
        // Turns nearest first into best first. With a span of 2 and player 5 at 4250, above player
        // 5 are player 3 at 4250, player 8 at 4300 and player 9 at 4400: the side yields 3, 8, and
        // the list starts 8, 3, 5.
        std::vector<SqlRow> rows(above.rbegin(), above.rend());
        rows.push_back(mine[0]);
        for (SqlRow& row : side(">", "ASC", "DESC")) rows.push_back(std::move(row));
        return Ranked(db, board, rows);
    });
}

// The rank a time would have, whether or not it is stored: equal times do not count as better, so
// it shares their rank.
std::int64_t SqlStorage::RankOf(const std::string& board, std::int64_t timeCs) {
    return Read([&](SqlConnection& db) { return Better(db, board, timeCs) + 1; });
}

// The file name is captured by value because connections are opened later too, whenever none is
// idle. The final `true` makes Write let one writer in at a time.
SqliteStorage::SqliteStorage(const std::string& file)
    : SqlStorage([file] { return std::make_unique<SqliteConnection>(file); },
                 {"INTEGER PRIMARY KEY", "BLOB", "", "", true}) {
    Migrate();
}

// Writers may overlap here, so the dialect brings row locks for claiming, and Finish locks the
// player's row. The advisory lock's number must be the same in every server that shares the
// database.
PostgresStorage::PostgresStorage(const std::string& url)
    : SqlStorage([url] { return std::make_unique<PostgresConnection>(url); },
                 {"BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY", "BYTEA", "FOR UPDATE SKIP LOCKED",
                  "SELECT pg_advisory_xact_lock(7310)", false}) {
    Migrate();
}

// A location without a PostgreSQL scheme is taken as an SQLite file, so "sqlite:runs.db" and
// "runs.db" open the same one. The storage connects and migrates before it is returned, so a
// database that cannot be opened throws here.
std::unique_ptr<Storage> OpenStorage(const std::string& location) {
    if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
        return std::make_unique<PostgresStorage>(location);
    }
    const std::string prefix = "sqlite:";
    return std::make_unique<SqliteStorage>(location.starts_with(prefix) ? location.substr(prefix.size())
                                                                        : location);
}

std::string DescribeStorage(const std::string& location) {
    if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
        // Only what follows the credentials and host: the database's name and options.
        const std::size_t slash = location.find('/', location.find("://") + 3);
        return "PostgreSQL database " +
               (slash == std::string::npos
                    ? std::string("(default)")
                    : location.substr(slash + 1, location.find('?', slash) - slash - 1));
    }
    return "SQLite file " + location;
}

}  // namespace twintilt::server
