#pragma once

#include <string>

#include "server/Sql.h"

struct pg_conn;

namespace twintilt::server {

// A connection to a PostgreSQL server, given as a postgresql:// URL.
class PostgresConnection : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    std::vector<SqlRow> Query(const std::string& statement, const std::vector<SqlValue>& parameters) override;
    [[nodiscard]] std::string BeginWrite() const override { return "BEGIN"; }

private:
    pg_conn* connection = nullptr;
};

// The statement with SQLite's ?N parameters written as PostgreSQL's $N.
[[nodiscard]] std::string PostgresParameters(const std::string& statement);

}  // namespace twintilt::server
