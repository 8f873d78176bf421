/*
 * Runs statements on one libpq connection and turns each result into plain rows of optional text.
 * The constructor connects or throws; after that, Query rewrites the placeholders, binds the
 * values apart from the statement's text, and copies the result out before libpq's memory is
 * freed.
 */
#include "server/PostgresConnection.h"

#include <libpq-fe.h>

#include <cctype>
#include <memory>

namespace twintilt::server {

namespace {

constexpr Oid kByteaType = 17;

struct Result {
    PGresult* handle;
    ~Result() { PQclear(handle); }
};

}  // namespace

std::string PostgresParameters(const std::string& statement) {
    std::string converted = statement;
    // Stops one short of the end because each '?' is judged by the character after it: "id = ?1"
    // becomes "id = $1", and a '?' with no digit behind it stays.
    for (std::size_t i = 0; i + 1 < converted.size(); ++i) {
        if (converted[i] == '?' && std::isdigit(static_cast<unsigned char>(converted[i + 1])))
            converted[i] = '$';
    }
    return converted;
}

PostgresConnection::PostgresConnection(const std::string& url) : connection(PQconnectdb(url.c_str())) {
    if (PQstatus(connection) != CONNECTION_OK) {
        // The URL may hold a password: the message names neither.
        const std::string message = connection ? PQerrorMessage(connection) : "out of memory";
        // libpq wants a failed connection finished too, and the destructor does not run when a
        // constructor throws. The message was copied first because it lives inside the connection.
        PQfinish(connection);
        connection = nullptr;
        throw SqlError("cannot connect to PostgreSQL: " + message);
    }
    Query("SET client_min_messages TO warning", {});
}

PostgresConnection::~PostgresConnection() { PQfinish(connection); }

std::vector<SqlRow> PostgresConnection::Query(const std::string& statement,
                                              const std::vector<SqlValue>& parameters) {
    // Sized once and never grown, so the pointers kept in `values` stay valid until the call.
    std::vector<std::string> texts(parameters.size());
    std::vector<const char*> values(parameters.size(), nullptr);
    std::vector<int> lengths(parameters.size(), 0);
    std::vector<int> formats(parameters.size(), 0);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (const auto* integer = std::get_if<std::int64_t>(&parameters[i])) {
            texts[i] = std::to_string(*integer);
        } else if (const auto* text = std::get_if<std::string>(&parameters[i])) {
            texts[i] = *text;
        } else if (const auto* blob = std::get_if<SqlBlob>(&parameters[i])) {
            texts[i] = blob->bytes;
            formats[i] = 1;
        } else {
            // A null parameter keeps its null pointer in `values`, which libpq sends as SQL NULL.
            continue;
        }
        values[i] = texts[i].data();
        lengths[i] = static_cast<int>(texts[i].size());
    }
    const Result result{PQexecParams(connection, PostgresParameters(statement).c_str(),
                                     static_cast<int>(parameters.size()), nullptr, values.data(),
                                     lengths.data(), formats.data(), 0)};
    const ExecStatusType status = PQresultStatus(result.handle);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw SqlError(PQresultErrorMessage(result.handle));
    }
    std::vector<SqlRow> rows;
    const int columns = PQnfields(result.handle);
    for (int r = 0; r < PQntuples(result.handle); ++r) {
        SqlRow row;
        for (int c = 0; c < columns; ++c) {
            // Asked first because PQgetvalue gives an empty string for NULL as well.
            if (PQgetisnull(result.handle, r, c)) {
                row.emplace_back();
            } else if (PQftype(result.handle, c) == kByteaType) {
                // Results come as text, where BYTEA is escaped; unescaping restores the bytes,
                // zeros included, hence the explicit length.
                std::size_t length = 0;
                const std::unique_ptr<unsigned char, decltype(&PQfreemem)> bytes(
                    PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result.handle, r, c)),
                                    &length),
                    &PQfreemem);
                if (!bytes) throw SqlError("cannot read a BYTEA column");
                row.emplace_back(std::string(reinterpret_cast<const char*>(bytes.get()), length));
            } else {
                row.emplace_back(std::string(PQgetvalue(result.handle, r, c),
                                             static_cast<std::size_t>(PQgetlength(result.handle, r, c))));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace twintilt::server
