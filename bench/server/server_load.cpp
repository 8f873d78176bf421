// Load on a real leaderboard server: many clients reading the board and submitting replays at once,
// then the board's read latency on a database holding a million entries, and the re-runs a worker
// does per second. Exits 1 when a request failed, answered 5xx, or a submission was lost.
//
//   bench_server_load --server PROGRAM [--database URL|FILE] [--clients N] [--seconds S]
//                     [--board-entries N] [--reads N] [--reruns N]

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/DailySeed.h"
#include "replay/DataFingerprint.h"
#include "replay/ReplayFile.h"
#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"
#include "server/Tokens.h"
#include "server/Verification.h"
#include "support/RecordedRun.h"
#include "support/ScratchFolder.h"

extern char** environ;

namespace {

using namespace twintilt;
using namespace twintilt::server;
using Clock = std::chrono::steady_clock;

// A count of zero skips its stage, so with the defaults only the client load runs. The database
// has no default here: main sets it to a scratch file before reading the arguments.
struct Options {
    std::string program;
    std::string database;
    int clients = 20;
    double seconds = 3;
    long boardEntries = 0;
    int reads = 0;
    int reruns = 0;
};

// Shared by the client threads, which write to it under the mutex. It is read without the lock
// only after they have been joined.
struct Tally {
    std::mutex mutex;
    long requests = 0;
    long failures = 0;  // no answer, or 5xx
    std::map<int, long> statuses;
    std::vector<std::pair<std::string, std::int64_t>> submissions;  // token, id
    std::vector<double> boardMs;
};

// A server of its own, started as the program is started by scripts/serve.
class ServerProcess {
public:
    ServerProcess(const Options& options, int port) {
        std::vector<std::string> arguments{options.program,
                                           "--port",
                                           std::to_string(port),
                                           "--database",
                                           options.database,
                                           "--workers",
                                           "2",
                                           "--threads",
                                           "256",
                                           "--skip-clock-check",
                                           "--player-submissions-per-minute",
                                           "0",
                                           "--address-submissions-per-minute",
                                           "0",
                                           "--data",
                                           (std::filesystem::path(TWINTILT_SOURCE_DIR) / "data").string()};
        // The pointers lead into the strings of the vector above, which must not change until the
        // spawn is done. The list ends in a null pointer, as posix_spawn requires.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // A failed spawn leaves pid at 0, which Run tests and the destructor skips. A program that
        // starts and then exits is noticed only when Run's probes get no answer.
        if (posix_spawn(&pid, options.program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid = 0;
    }
    ~ServerProcess() {
        // The guard matters: kill with pid 0 would signal this program's own process group.
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Waiting reaps the child and makes sure that the server is gone before main's scratch
            // folder goes out of scope.
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = 0;
};

// Binds to port 0 on the loopback address, so that the system picks an unused port, and reads the
// choice back with getsockname. The socket is closed again so that the server can take the port.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

// Takes the values by copy because it sorts them. The index is rounded down with no interpolation:
// for 200 values, 0.99 * 199 is 197.01, so the result is the value at index 197. An empty list
// gives 0.
double Percentile(std::vector<double> values, double at) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(at * static_cast<double>(values.size() - 1))];
}

httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// Takes the mutex itself, so a caller must not already hold it: std::mutex is not recursive. A 4xx
// answer shows up among the statuses but is not a failure.
void Count(Tally& tally, const httplib::Result& result) {
    const std::lock_guard lock(tally.mutex);
    ++tally.requests;
    if (!result || result->status >= 500) {
        ++tally.failures;
        std::fprintf(stderr, "failed request: %s\n",
                     result ? ("HTTP " + std::to_string(result->status)).c_str()
                            : httplib::to_string(result.error()).c_str());
    }
    // A request without an answer has no status, so the statuses can add up to less than the
    // requests.
    if (result) ++tally.statuses[result->status];
}

// One client: its own player; three board reads to one submission, a tenth of them on a daily run
// the replay fits (a full re-run), the rest on runs whose seed it does not (refused at once).
void Client(int port, const std::string& replay, Clock::time_point end, Tally& tally) {
    httplib::Client client("127.0.0.1", port);
    // A slow answer within the minute counts as latency; beyond it the request counts as failed.
    client.set_read_timeout(60, 0);
    const httplib::Result created = client.Post("/v1/players", "", "application/json");
    Count(tally, created);
    // Without a player there is no token for the runs, so this client stops here.
    if (!created || created->status != 201) return;
    const std::string token = nlohmann::json::parse(created->body)["token"];
    // The time is checked only between turns, so a turn begun before the end is finished.
    for (long turn = 0; Clock::now() < end; ++turn) {
        // Turns 3, 7, 11 and so on submit; the three before each read the board.
        if (turn % 4 != 3) {
            const auto start = Clock::now();
            const httplib::Result board = client.Get("/v1/board?limit=10");
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            Count(tally, board);
            // Count has released the mutex by now, so it can be taken again here.
            const std::lock_guard lock(tally.mutex);
            tally.boardMs.push_back(ms);
            continue;
        }
        // Of the ten submitting turns from 3 to 39 only turn 3 asks for a daily run; the next is
        // turn 43.
        const httplib::Result run = client.Post(turn % 40 == 3 ? "/v1/runs?daily=1" : "/v1/runs",
                                                Bearer(token), "", "application/json");
        Count(tally, run);
        if (!run || run->status != 201) continue;
        // dump writes the id as JSON, so a number goes into the path as plain digits.
        const std::string path =
            "/v1/runs/" + nlohmann::json::parse(run->body)["runId"].dump() + "/submission";
        const httplib::Result submitted =
            client.Post(path, Bearer(token), replay, "application/octet-stream");
        Count(tally, submitted);
        // Only an accepted submission is remembered, together with its token, because Lost asks
        // for its status as the same player.
        if (submitted && submitted->status == 202) {
            const std::lock_guard lock(tally.mutex);
            tally.submissions.emplace_back(token, nlohmann::json::parse(submitted->body)["submissionId"]);
        }
    }
}

// Every accepted submission reaches a verdict (within a bound: the queue may be long).
long Lost(int port, const Tally& tally) {
    httplib::Client client("127.0.0.1", port);
    // One deadline for the whole list, not ten minutes for each submission.
    const auto deadline = Clock::now() + std::chrono::minutes(10);
    long lost = 0;
    for (const auto& [token, id] : tally.submissions) {
        for (;;) {
            const httplib::Result status = client.Get("/v1/submissions/" + std::to_string(id), Bearer(token));
            // No answer, or one other than 200, becomes "missing", which ends the wait at once and
            // counts as lost. So does an answer without a status field.
            const std::string state = status && status->status == 200
                                          ? nlohmann::json::parse(status->body).value("status", "")
                                          : std::string("missing");
            // The verdict is tested before the deadline, so a submission already settled is not
            // counted as lost, even when its turn comes after the deadline.
            if (state == "verified" || state == "refused") break;
            if (state != "verifying" || Clock::now() > deadline) {
                ++lost;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return lost;
}

// Made once per run of the program: FillBoard stores only its hash, and Run sends the token itself
// for the rank reads.
const std::string kMiddleToken = NewToken();

// A million players with a best each, written in one statement rather than a million requests.
void FillBoard(const std::string& database, long entries) {
    const bool postgres = database.starts_with("postgres");
    std::unique_ptr<SqlConnection> db;
    if (postgres) {
        db = std::make_unique<PostgresConnection>(database);
    } else {
        db = std::make_unique<SqliteConnection>(database);
    }
    // Both forms yield the numbers from 1 to the bound value. The SQLite one counts up recursively
    // and stops once i reaches it: for 3 it gives 1, 2 and 3.
    const std::string series =
        postgres ? "SELECT i FROM generate_series(1, ?1) AS s(i)"
                 : "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ?1) "
                   "SELECT i FROM s";
    // These token hashes are plain markers, not hashes of tokens; the next statement finds the new
    // players by their prefix.
    db->Query(
        "INSERT INTO players (token_hash, name, created_at_ms) SELECT 'bench-' || i, 'player ' || i, 0 FROM "
        "(" +
            series + ") AS numbers",
        {std::int64_t{entries}});
    // Times are spread evenly over 0 to about 1000000 hundredths of a second, which is why 500000
    // below lands mid-board.
    db->Query(std::string("INSERT INTO bests (board, player_id, time_cs, achieved_at_ms, submission_id) "
                          "SELECT '', id, ") +
                  (postgres ? "(random() * 1000000)::bigint" : "abs(random()) % 1000000") +
                  ", 0, 0 FROM players WHERE token_hash LIKE 'bench-%'",
              {});
    // One player whose token the load knows, in the middle of the board, for the rank reads.
    db->Query("INSERT INTO players (token_hash, name, created_at_ms) VALUES (?1, 'middle', 0)",
              {TokenHash(kMiddleToken)});
    db->Query(
        "INSERT INTO bests (board, player_id, time_cs, achieved_at_ms, submission_id) "
        "SELECT '', id, 500000, 0, 0 FROM players WHERE token_hash = ?1",
        {TokenHash(kMiddleToken)});
    // The inserts above write only players and bests, so the per-second counts are rebuilt from
    // the bests. Old rows go first so that nothing is counted twice. Integer division puts 500000
    // into second 5000.
    db->Query("DELETE FROM board_seconds WHERE board = ''", {});
    db->Query(
        "INSERT INTO board_seconds (board, second, players) "
        "SELECT board, time_cs / 100, COUNT(*) FROM bests WHERE board = '' GROUP BY board, time_cs / 100",
        {});
    // Refreshes the planner's statistics, which a bulk insert leaves out of date.
    if (postgres) db->Query("ANALYZE", {});
}

// Set-up problems return 1 at once. Failures in the measured stages only clear the good flag, so
// the later stages still run and print their figures.
int Run(const Options& options) {
    std::printf("recording a session on the daily seed...\n");
    // The date is taken once and used for both the recording and the re-runs, so both have the
    // same seed even if midnight passes in between.
    const std::string date = DailyDate(std::chrono::system_clock::now());
    twintilt::testing::RecordedRun recorded(DailySeed(date));
    recorded.PlayUntilReplaysKept(1, 60 * 60 * 10);
    if (recorded.kept.empty()) return 1;
    std::ifstream file(recorded.kept.front(), std::ios::binary);
    const std::string replay{std::istreambuf_iterator<char>(file), {}};

    if (options.boardEntries > 0) {
        std::printf("writing %ld board entries...\n", options.boardEntries);
        { const auto migrate = OpenStorage(options.database); }
        // The storage opened in the block above is closed again by now; the fill uses a connection
        // of its own and needs the tables to exist.
        FillBoard(options.database, options.boardEntries);
    }
    const int port = FreePort();
    ServerProcess server(options, port);
    if (server.pid <= 0) return 1;
    httplib::Client probe("127.0.0.1", port);
    bool up = false;
    // Tries up to 200 times with 50 ms between, so about ten seconds when connections are refused
    // at once. Any answer counts as up, even an error status.
    for (int i = 0; i < 200 && !up; ++i) {
        up = static_cast<bool>(probe.Get("/v1/board"));
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!up) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }

    bool good = true;
    if (options.reads > 0) {
        std::vector<double> ms;
        // These reads go one after another before the client threads start, so they show the
        // latency without load.
        for (int i = 0; i < options.reads; ++i) {
            const auto start = Clock::now();
            const httplib::Result board = probe.Get("/v1/board?limit=100");
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            good = good && board && board->status == 200;
        }
        std::printf("board reads (limit=100, %ld entries): p50 %.2f ms, p99 %.2f ms\n", options.boardEntries,
                    Percentile(ms, 0.5), Percentile(ms, 0.99));
        if (options.boardEntries > 0) {
            std::vector<double> rankMs;
            for (int i = 0; i < options.reads; ++i) {
                const auto start = Clock::now();
                const httplib::Result around = probe.Get("/v1/board/around/me", Bearer(kMiddleToken));
                rankMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                // The body is parsed only after a 200. A null best would mean that the server does
                // not see the entry written for the middle player.
                good = good && around && around->status == 200 &&
                       !nlohmann::json::parse(around->body)["best"].is_null();
            }
            std::printf("a player's rank and the entries around it (mid-board): p50 %.2f ms, p99 %.2f ms\n",
                        Percentile(rankMs, 0.5), Percentile(rankMs, 0.99));
        }
    }

    Tally tally;
    if (options.clients > 0) {
        // The seconds may be fractional, so they are cast to the clock's own ticks. All clients
        // share this one end time.
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(options.seconds));
        std::vector<std::thread> clients;
        for (int c = 0; c < options.clients; ++c) {
            clients.emplace_back([&] { Client(port, replay, end, tally); });
        }
        // Everything below reads the tally without its mutex, so all clients must have finished
        // first.
        for (std::thread& client : clients) client.join();
        const long lost = Lost(port, tally);
        std::printf(
            "%d clients for %.0f s: %ld requests, %ld failed or 5xx, %zu submissions, %ld lost; "
            "board reads under load p50 %.2f ms, p99 %.2f ms\n",
            options.clients, options.seconds, tally.requests, tally.failures, tally.submissions.size(), lost,
            Percentile(tally.boardMs, 0.5), Percentile(tally.boardMs, 0.99));
        for (const auto& [status, count] : tally.statuses) std::printf("  HTTP %d: %ld\n", status, count);
        // At least one accepted submission is required, since with none the lost count would be
        // zero without proving anything.
        good = good && tally.failures == 0 && lost == 0 && !tally.submissions.empty();
    }

    // Calls Verify directly in this process, one run after another, so neither HTTP nor the queue
    // is in the figure.
    if (options.reruns > 0) {
        std::string error;
        const auto fingerprint = DataFingerprint(twintilt::testing::kData, error);
        ClaimedSubmission claimed;
        claimed.replay = replay;
        claimed.run.seed = DailySeed(date);
        const VerificationRules rules{twintilt::testing::kData, fingerprint.value_or(0), Replay::ThisBuild(),
                                      false};
        const auto start = Clock::now();
        for (int i = 0; i < options.reruns; ++i) {
            const Verdict verdict = Verify(claimed, rules);
            // No time in the verdict means a refusal; it fails the run, but the loop goes on and
            // its time still counts.
            if (!verdict.timeCs) {
                std::fprintf(stderr, "the re-run was refused: %s\n", verdict.reason.c_str());
                good = false;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const auto decoded = Replay::Decode(replay, error);
        // The score is divided by 100 to give seconds: 4550 prints as 45.5. A replay that cannot
        // be decoded prints 0.0.
        std::printf("re-runs of a %.1f s session: %.2f per second per worker\n",
                    decoded ? static_cast<double>(decoded->score) / 100.0 : 0.0, options.reruns / seconds);
    }
    return good ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Lives until Run has returned, and so outlasts the server that may be using the default
    // database inside it.
    ScratchFolder scratch("server-load");
    options.database = (scratch.Path() / "load.sqlite3").string();
    // Each step takes an option and the value after it. Exit code 2 stands for wrong usage, apart
    // from the 1 of a failed load.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--server") {
            options.program = value;
        } else if (option == "--database") {
            options.database = value;
        } else if (option == "--clients") {
            options.clients = std::stoi(value);
        } else if (option == "--seconds") {
            options.seconds = std::stod(value);
        } else if (option == "--board-entries") {
            options.boardEntries = std::stol(value);
        } else if (option == "--reads") {
            options.reads = std::stoi(value);
        } else if (option == "--reruns") {
            options.reruns = std::stoi(value);
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (options.program.empty()) {
        std::fprintf(stderr, "usage: bench_server_load --server PROGRAM [options]\n");
        return 2;
    }
    return Run(options);
}
