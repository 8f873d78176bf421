#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace twintilt {

// The server's JSON answers, read into plain records; a body of another shape reads as none, so
// a wrong or damaged answer is treated as no answer.
namespace ServerAnswers {

struct Player {
    std::int64_t id = 0;
    std::string token;
};
struct Run {
    std::int64_t runId = 0;
    std::uint64_t seed = 0;
    std::string daily;  // the day, "YYYY-MM-DD", of a daily run; empty otherwise
};
struct Status {
    std::string status;                  // "verifying", "verified" or "refused"
    std::optional<std::int64_t> timeCs;  // the re-run's time, once known
    std::string reason;                  // why it was refused
};
struct Entry {
    std::int64_t rank = 0;
    std::int64_t playerId = 0;
    std::string name;
    std::int64_t timeCs = 0;
    std::string date;  // ISO-8601 UTC
};
struct Around {
    std::optional<Entry> best;  // the player's own, when they have one on that board
};

[[nodiscard]] std::optional<Player> ReadPlayer(const std::string& body);
[[nodiscard]] std::optional<Run> ReadRun(const std::string& body);
[[nodiscard]] std::optional<std::int64_t> ReadSubmission(const std::string& body);
[[nodiscard]] std::optional<Status> ReadStatus(const std::string& body);
[[nodiscard]] std::optional<std::vector<Entry>> ReadBoard(const std::string& body);
[[nodiscard]] std::optional<Around> ReadAround(const std::string& body);
// The message of an error answer, {"error": "..."}, or the status alone.
[[nodiscard]] std::string ErrorOf(int status, const std::string& body);

}  // namespace ServerAnswers

}  // namespace twintilt
