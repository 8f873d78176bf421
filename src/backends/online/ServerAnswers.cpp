/*
 * Turns response bodies into records, with no state kept between calls. A reader passes the body
 * through Parse, tests the fields it needs with Has, and copies values out after those tests have
 * passed. ReadBoard and ReadAround share ReadEntry for their rows, while ErrorOf builds a text for
 * a failed request and has a result for every body.
 */
#include "backends/online/ServerAnswers.h"

#include <nlohmann/json.hpp>

namespace twintilt::ServerAnswers {

namespace {

using nlohmann::json;

constexpr std::size_t kLongestMessage = 200;

// With exceptions turned off, malformed text gives a discarded value instead of a throw. That
// value, and valid JSON that is not an object such as "[1]", becomes null, on which find and
// contains report no key, so callers need no separate failure test.
json Parse(const std::string& body) {
    json value = json::parse(body, nullptr, false);
    return value.is_object() ? value : json();
}

// Callers test a key here before using operator[] on a const json, which requires the key to
// exist.
bool Has(const json& object, const char* key, json::value_t type) {
    const auto found = object.find(key);
    if (found == object.end()) return false;
    // The parser stores 5 as number_unsigned and -5 as number_integer, so comparing types directly
    // would turn down non-negative ids and times. is_number_integer accepts both.
    if (type == json::value_t::number_integer) return found->is_number_integer();
    return found->type() == type;
}

std::optional<Entry> ReadEntry(const json& value) {
    if (!value.is_object() || !Has(value, "rank", json::value_t::number_integer) ||
        !Has(value, "playerId", json::value_t::number_integer) ||
        !Has(value, "name", json::value_t::string) || !Has(value, "timeCs", json::value_t::number_integer) ||
        !Has(value, "date", json::value_t::string)) {
        return std::nullopt;
    }
    return Entry{value["rank"].get<std::int64_t>(), value["playerId"].get<std::int64_t>(),
                 value["name"].get<std::string>(), value["timeCs"].get<std::int64_t>(),
                 value["date"].get<std::string>()};
}

}  // namespace

std::optional<Player> ReadPlayer(const std::string& body) {
    const json value = Parse(body);
    if (!Has(value, "id", json::value_t::number_integer) || !Has(value, "token", json::value_t::string))
        return std::nullopt;
    return Player{value["id"].get<std::int64_t>(), value["token"].get<std::string>()};
}

std::optional<Run> ReadRun(const std::string& body) {
    const json value = Parse(body);
    // The seed must be stored as unsigned, which admits the full 64-bit range and turns down -1,
    // 1.5 and "7".
    if (!Has(value, "runId", json::value_t::number_integer) || !value.contains("seed") ||
        !value["seed"].is_number_unsigned()) {
        return std::nullopt;
    }
    Run run{value["runId"].get<std::int64_t>(), value["seed"].get<std::uint64_t>(), {}};
    // A run without "daily" is an ordinary one and keeps the empty string. A "daily" of another
    // type, null included, rejects the whole run instead of passing it off as ordinary.
    if (value.contains("daily")) {
        if (!value["daily"].is_string()) return std::nullopt;
        run.daily = value["daily"].get<std::string>();
    }
    return run;
}

std::optional<std::int64_t> ReadSubmission(const std::string& body) {
    const json value = Parse(body);
    if (!Has(value, "submissionId", json::value_t::number_integer)) return std::nullopt;
    return value["submissionId"].get<std::int64_t>();
}

std::optional<Status> ReadStatus(const std::string& body) {
    const json value = Parse(body);
    if (!Has(value, "status", json::value_t::string)) return std::nullopt;
    Status status{value["status"].get<std::string>(), std::nullopt, {}};
    // An unknown status word counts as no answer, so callers have three values to handle.
    if (status.status != "verifying" && status.status != "verified" && status.status != "refused")
        return std::nullopt;
    // The time and the reason are optional: when absent or of the wrong type they are left unset
    // and the status still stands.
    if (Has(value, "timeCs", json::value_t::number_integer))
        status.timeCs = value["timeCs"].get<std::int64_t>();
    if (Has(value, "reason", json::value_t::string)) status.reason = value["reason"].get<std::string>();
    return status;
}

// An empty "entries" array gives an empty board, which differs from none.
std::optional<std::vector<Entry>> ReadBoard(const std::string& body) {
    const json value = Parse(body);
    if (!Has(value, "entries", json::value_t::array)) return std::nullopt;
    std::vector<Entry> entries;
    for (const json& item : value["entries"]) {
        std::optional<Entry> entry = ReadEntry(item);
        // One bad row discards the board, so a caller does not see a list with rows silently left
        // out.
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

// Three outcomes: no "best" key or a malformed entry gives none, a null "best" gives an Around
// without an entry, and a valid entry gives an Around holding it.
std::optional<Around> ReadAround(const std::string& body) {
    const json value = Parse(body);
    if (!value.contains("best")) return std::nullopt;
    if (value["best"].is_null()) return Around{};
    std::optional<Entry> best = ReadEntry(value["best"]);
    if (!best) return std::nullopt;
    return Around{std::move(best)};
}

std::string ErrorOf(int status, const std::string& body) {
    const json value = Parse(body);
    std::string text = "status " + std::to_string(status);
    if (Has(value, "error", json::value_t::string)) {
        std::string message = value["error"].get<std::string>();
        // The limit counts bytes and applies to the server's message, not to the "status 404: "
        // put before it.
        if (message.size() > kLongestMessage) message.resize(kLongestMessage);
        text += ": " + message;
    }
    return text;
}

}  // namespace twintilt::ServerAnswers
