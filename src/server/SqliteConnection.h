#pragma once

#include <filesystem>

#include "server/Sql.h"

struct sqlite3;

namespace twintilt::server {

// A connection to the SQLite file, created when missing. Writers wait for each other (WAL: readers
// never wait for a writer), so the server's threads and its worker processes share one file.
class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(const std::filesystem::path& file);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::vector<SqlRow> Query(const std::string& statement, const std::vector<SqlValue>& parameters) override;
    [[nodiscard]] std::string BeginWrite() const override { return "BEGIN IMMEDIATE"; }

private:
    sqlite3* db = nullptr;
};

}  // namespace twintilt::server
