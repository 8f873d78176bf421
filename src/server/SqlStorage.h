#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Sql.h"
#include "server/Storage.h"

namespace twintilt::server {

// The storage in SQL, one schema for both databases; each implementation says how to connect and
// the few words their SQL differs in.
class SqlStorage : public Storage {
public:
    std::int64_t CreatePlayer(const std::string& tokenHash, std::int64_t nowMs) override;
    std::optional<std::pair<std::int64_t, std::string>> PlayerByTokenHash(
        const std::string& tokenHash) override;
    void SetName(std::int64_t playerId, const std::string& name) override;
    RunRecord CreateRun(std::int64_t playerId, std::uint64_t seed, const std::string& daily,
                        std::int64_t nowMs) override;
    std::optional<RunRecord> Run(std::int64_t runId) override;
    std::optional<std::int64_t> Submit(const RunRecord& run, const std::string& replay,
                                       std::int64_t nowMs) override;
    std::optional<SubmissionRecord> Submission(std::int64_t submissionId) override;
    std::optional<ClaimedSubmission> ClaimNext(std::int64_t worker, std::int64_t nowMs) override;
    void Finish(const ClaimedSubmission& claimed, std::optional<std::int64_t> timeCs,
                const std::string& reason, std::int64_t nowMs) override;
    void Requeue(std::int64_t worker) override;
    std::vector<BoardEntry> Top(const std::string& board, int limit) override;
    std::optional<BoardEntry> Standing(const std::string& board, std::int64_t playerId) override;
    std::vector<BoardEntry> Around(const std::string& board, std::int64_t playerId, int span) override;
    std::int64_t RankOf(const std::string& board, std::int64_t timeCs) override;

protected:
    struct Dialect {
        std::string idColumn;  // an auto-numbered primary key
        std::string blobType;
        std::string claimLock;  // what the claim's inner select adds so that workers skip each other's rows
        std::string migrationLock;  // a statement that keeps two starting servers from migrating at once
        // SQLite has one writer at a time: this process's writers then queue in turn on a mutex
        // instead of each polling the file's lock until some of them give up.
        bool oneWriter = false;
    };

    SqlStorage(std::function<std::unique_ptr<SqlConnection>()> connect, Dialect dialect);
    // Brings the schema to the latest version; called by the implementations' constructors.
    void Migrate();

private:
    class Lease;
    std::unique_ptr<SqlConnection> Take();
    void Give(std::unique_ptr<SqlConnection> connection);
    template <typename Work>
    auto Read(Work work);
    template <typename Work>
    auto Write(Work work);
    std::vector<BoardEntry> Ranked(SqlConnection& connection, const std::string& board,
                                   const std::vector<SqlRow>& rows);
    // How many players of the board have a better time than `timeCs`.
    static std::int64_t Better(SqlConnection& connection, const std::string& board, std::int64_t timeCs);
    // Enters a verified time as the player's best on the board when it betters the one there.
    void KeepBest(SqlConnection& connection, const std::string& board, const ClaimedSubmission& claimed,
                  std::int64_t timeCs, std::int64_t nowMs);

    std::function<std::unique_ptr<SqlConnection>()> connect;
    Dialect dialect;
    std::mutex idleMutex;
    std::mutex writeMutex;
    std::vector<std::unique_ptr<SqlConnection>> idle;
};

class SqliteStorage : public SqlStorage {
public:
    explicit SqliteStorage(const std::string& file);
};

class PostgresStorage : public SqlStorage {
public:
    explicit PostgresStorage(const std::string& url);
};

}  // namespace twintilt::server
