#include "server/SqliteConnection.h"

#include <sqlite3.h>

namespace twintilt::server {

namespace {

// Finalizes the statement on each way out of Query, throws included; finalizing null, as after a
// failed prepare, does nothing.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        // SQLite can hand back a handle even when opening fails, and the destructor does not run
        // after a throw here, so it is closed now, once its message has been copied.
        sqlite3_close(db);
        db = nullptr;
        throw SqlError("cannot open the database " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db, 30000);
    Query("PRAGMA journal_mode=WAL", {});
    Query("PRAGMA synchronous=NORMAL", {});
    Query("PRAGMA foreign_keys=ON", {});
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db); }

std::vector<SqlRow> SqliteConnection::Query(const std::string& text,
                                            const std::vector<SqlValue>& parameters) {
    Statement statement;
    if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &statement.handle, nullptr) !=
        SQLITE_OK) {
        throw SqlError(sqlite3_errmsg(db));
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // SQLite numbers parameters from 1, so parameters[0] binds to index 1.
        const int index = static_cast<int>(i) + 1;
        int bound = SQLITE_OK;
        if (const auto* integer = std::get_if<std::int64_t>(&parameters[i])) {
            bound = sqlite3_bind_int64(statement.handle, index, *integer);
        } else if (const auto* textValue = std::get_if<std::string>(&parameters[i])) {
            bound = sqlite3_bind_text(statement.handle, index, textValue->data(),
                                      static_cast<int>(textValue->size()), SQLITE_TRANSIENT);
        } else if (const auto* blob = std::get_if<SqlBlob>(&parameters[i])) {
            bound = sqlite3_bind_blob(statement.handle, index, blob->bytes.data(),
                                      static_cast<int>(blob->bytes.size()), SQLITE_TRANSIENT);
        } else {
            bound = sqlite3_bind_null(statement.handle, index);
        }
        if (bound != SQLITE_OK) throw SqlError(sqlite3_errmsg(db));
    }
    std::vector<SqlRow> rows;
    for (;;) {
        const int step = sqlite3_step(statement.handle);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) throw SqlError(sqlite3_errmsg(db));
        SqlRow row;
        const int columns = sqlite3_column_count(statement.handle);
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(statement.handle, c) == SQLITE_NULL) {
                row.emplace_back();
                continue;
            }
            // SQLite turns a number into its text here, so an integer 42 arrives as "42". A
            // zero-length value gives a null pointer, hence the "" below, which keeps it distinct
            // from NULL.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement.handle, c));
            row.emplace_back(std::string(
                bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(statement.handle, c))));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace twintilt::server
