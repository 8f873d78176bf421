/*
 * Runs a server on a thread of the test's own process and talks to it over HTTP. The constructor
 * makes the database, the server on it, the serving thread and the client, in that order, and the
 * destructor takes them down with the database last. Requests made through Call have their answers
 * checked for the API's JSON form. The other helpers build on it: a player's token authorises a
 * run, the run's id takes a replay, and a submission's id is polled for its verdict.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "TestDatabase.h"
#include "server/Server.h"

namespace twintilt::server::testing {

inline const std::filesystem::path kGameData = std::filesystem::path(TWINTILT_SOURCE_DIR) / "data";

// Status 0 means that no HTTP answer came at all.
struct Answer {
    int status = 0;
    nlohmann::json body;
};

// A real server on a free local port, with real worker processes, on a fresh database.
class ServerRig {
public:
    explicit ServerRig(Backend backend, const std::function<void(ServerOptions&)>& adjust = {})
        : database(backend) {
        // These defaults are set before adjust runs, so a test can override any of them. The
        // server is built only afterwards and gets the final values.
        ServerOptions options;
        // Port 0 lets the system pick a free port, so rigs running side by side don't collide; the
        // chosen one is read back through Port().
        options.port = 0;
        options.database = database.Location();
        options.workers = 1;
        options.threads = 8;
        options.dataDirectory = kGameData;
        options.workerProgram = TWINTILT_SERVER_PROGRAM;
        options.clockCheck = false;
        if (adjust) adjust(options);
        server = std::make_unique<Server>(options);
        // Serve gets a thread of its own so that the constructor can go on and the test can send
        // requests meanwhile.
        serving = std::thread([this] { server->Serve(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(30, 0);
    }
    ~ServerRig() {
        // Stop comes before join, which waits for Serve to return. The thread must be joined
        // before it is destroyed, or the program terminates.
        server->Stop();
        serving.join();
        client.reset();
        server.reset();
    }

    // Sends anything other than GET and PUT as a POST; a GET ignores body and type. Failed checks
    // are recorded and don't end the test, so callers still compare the status themselves.
    Answer Call(const std::string& method, const std::string& path, const std::string& token = "",
                const std::string& body = "", const std::string& type = "application/json") {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result result = method == "GET"   ? client->Get(path, headers)
                                 : method == "PUT" ? client->Put(path, headers, body, type)
                                                   : client->Post(path, headers, body, type);
        if (!result) {
            ADD_FAILURE() << method << " " << path << ": no answer (" << httplib::to_string(result.error())
                          << ")";
            return {};
        }
        // With exceptions off, a body that isn't JSON parses to a discarded value, which the next
        // check reports with its text.
        Answer answer{result->status, nlohmann::json::parse(result->body, nullptr, false)};
        EXPECT_FALSE(answer.body.is_discarded())
            << method << " " << path << " answered no JSON: " << result->body;
        if (answer.status >= 400) {
            EXPECT_TRUE(answer.body.contains("error") && answer.body["error"].is_string() &&
                        !answer.body["error"].get<std::string>().empty())
                << method << " " << path << " failed without a message: " << result->body;
        }
        return answer;
    }

    struct Player {
        std::int64_t id = 0;
        std::string token;
    };
    Player NewPlayer(const std::string& name = "") {
        const Answer created = Call("POST", "/v1/players");
        EXPECT_EQ(created.status, 201);
        Player player{created.body.value("id", std::int64_t{0}), created.body.value("token", std::string())};
        if (!name.empty()) {
            // EXPECT is used here because ASSERT can't be used in a function that returns a value.
            EXPECT_EQ(Call("PUT", "/v1/players/me/name", player.token, nlohmann::json{{"name", name}}.dump())
                          .status,
                      200);
        }
        return player;
    }
    // The run's id and seed.
    std::pair<std::int64_t, std::uint64_t> NewRun(const Player& player, bool daily = false) {
        const Answer run = Call("POST", daily ? "/v1/runs?daily=1" : "/v1/runs", player.token);
        EXPECT_EQ(run.status, 201);
        return {run.body.value("runId", std::int64_t{0}), run.body.value("seed", std::uint64_t{0})};
    }
    Answer Submit(const Player& player, std::int64_t runId, const std::string& replay) {
        return Call("POST", "/v1/runs/" + std::to_string(runId) + "/submission", player.token, replay,
                    "application/octet-stream");
    }
    // The submission's status once it is no longer "verifying" (or after a minute).
    nlohmann::json Verdict(const Player& player, std::int64_t submissionId) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (;;) {
            const Answer status =
                Call("GET", "/v1/submissions/" + std::to_string(submissionId), player.token);
            // Polling ends at a failed request, a final status or the deadline. After a timeout
            // the body returned still says "verifying", so a caller expecting a verdict fails
            // instead of hanging.
            if (status.status != 200 || status.body.value("status", "") != "verifying" ||
                std::chrono::steady_clock::now() > deadline) {
                return status.body;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Declared first so that it is destroyed last, after the server that uses it is gone.
    TestDatabase database;
    std::unique_ptr<Server> server;
    std::thread serving;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace twintilt::server::testing
