#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace twintilt::server {

// Bytes that go to a BLOB (SQLite) or BYTEA (PostgreSQL) column rather than a text one.
struct SqlBlob {
    std::string bytes;
};

// A statement's parameter: always bound, never pasted into the statement's text.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string, SqlBlob>;

// A result row: each column as text (integers in decimal, blobs as their bytes), or nothing for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One connection to a database. Statements are written with SQLite's numbered parameters (?1, ?2);
// the PostgreSQL connection reads them as $1, $2.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Throws SqlError with the database's message.
    virtual std::vector<SqlRow> Query(const std::string& statement,
                                      const std::vector<SqlValue>& parameters = {}) = 0;
    // The statement that opens a transaction which will write.
    [[nodiscard]] virtual std::string BeginWrite() const = 0;
};

// A column's integer; throws SqlError when it is NULL or not a number.
[[nodiscard]] std::int64_t AsInteger(const std::optional<std::string>& column);

}  // namespace twintilt::server
