#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace twintilt::server {

struct RunRecord {
    std::int64_t id = 0;
    std::int64_t playerId = 0;
    std::uint64_t seed = 0;
    std::string daily;  // YYYY-MM-DD for a daily run, empty otherwise
    std::int64_t issuedAtMs = 0;
};

struct SubmissionRecord {
    std::int64_t id = 0;
    std::int64_t runId = 0;
    std::int64_t playerId = 0;
    std::string status;  // "queued", "running", "verified" or "refused"
    std::optional<std::int64_t> timeCs;
    std::string reason;
    std::int64_t submittedAtMs = 0;
};

// A submission a worker took, with what it needs to verify it.
struct ClaimedSubmission {
    SubmissionRecord submission;
    RunRecord run;
    std::string replay;
};

struct BoardEntry {
    std::int64_t rank = 0;  // players with a better time, plus one
    std::int64_t playerId = 0;
    std::string name;
    std::int64_t timeCs = 0;
    std::int64_t achievedAtMs = 0;
};

// The server's store of record. Each call is one transaction; calls may come from many threads.
// A board is the all-time one (empty name) or a day's (YYYY-MM-DD), holding each player's best.
class Storage {
public:
    virtual ~Storage() = default;

    virtual std::int64_t CreatePlayer(const std::string& tokenHash, std::int64_t nowMs) = 0;
    // The player and the hash stored for them, found by the hash of their token.
    virtual std::optional<std::pair<std::int64_t, std::string>> PlayerByTokenHash(
        const std::string& tokenHash) = 0;
    virtual void SetName(std::int64_t playerId, const std::string& name) = 0;

    virtual RunRecord CreateRun(std::int64_t playerId, std::uint64_t seed, const std::string& daily,
                                std::int64_t nowMs) = 0;
    virtual std::optional<RunRecord> Run(std::int64_t runId) = 0;
    // Queues the replay of a run not submitted before; nothing, changing nothing, when it was.
    virtual std::optional<std::int64_t> Submit(const RunRecord& run, const std::string& replay,
                                               std::int64_t nowMs) = 0;
    virtual std::optional<SubmissionRecord> Submission(std::int64_t submissionId) = 0;

    // The oldest queued submission, now marked running by `worker`; no two workers get the same one.
    virtual std::optional<ClaimedSubmission> ClaimNext(std::int64_t worker, std::int64_t nowMs) = 0;
    // Records the verdict; a verified time enters the run's boards when it betters the player's best.
    virtual void Finish(const ClaimedSubmission& claimed, std::optional<std::int64_t> timeCs,
                        const std::string& reason, std::int64_t nowMs) = 0;
    // Puts back in the queue what a worker that died was running.
    virtual void Requeue(std::int64_t worker) = 0;

    virtual std::vector<BoardEntry> Top(const std::string& board, int limit) = 0;
    virtual std::optional<BoardEntry> Standing(const std::string& board, std::int64_t playerId) = 0;
    // The player's entry with up to `span` entries on each side.
    virtual std::vector<BoardEntry> Around(const std::string& board, std::int64_t playerId, int span) = 0;
    // The rank a time would have on the board.
    virtual std::int64_t RankOf(const std::string& board, std::int64_t timeCs) = 0;
};

// SQLite for a file path or a sqlite: URL, PostgreSQL for a postgresql:// or postgres:// URL.
// Applies the schema's migrations that are missing. Throws SqlError.
[[nodiscard]] std::unique_ptr<Storage> OpenStorage(const std::string& location);

// How the log names a database: never with the password a URL may carry.
[[nodiscard]] std::string DescribeStorage(const std::string& location);

}  // namespace twintilt::server
