/*
 * Parses a column's text as a signed 64-bit integer, or throws.
 */
#include "server/Sql.h"

#include <charconv>

namespace twintilt::server {

std::int64_t AsInteger(const std::optional<std::string>& column) {
    if (!column) throw SqlError("an integer column is NULL");
    std::int64_t value = 0;
    const auto [end, failure] = std::from_chars(column->data(), column->data() + column->size(), value);
    // The whole text must be used: "12a" stops after "12" and is refused, as is an overflow.
    if (failure != std::errc{} || end != column->data() + column->size()) {
        throw SqlError("not an integer: " + *column);
    }
    return value;
}

}  // namespace twintilt::server
