#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "ServerRig.h"
#include "platform/ScoreText.h"
#include "support/ScratchFolder.h"

namespace twintilt::server::testing {
namespace {

using nlohmann::json;

std::string RunProgram(const std::string& command) {
    std::unique_ptr<FILE, decltype(&pclose)> output(popen((command + " 2>&1").c_str(), "r"), &pclose);
    std::string printed;
    char buffer[512];
    while (output && std::fgets(buffer, sizeof buffer, output.get())) printed += buffer;
    return printed;
}

// The whole game against a real server: the headless game signs in, plays its sessions on the
// server's runs, submits them with their replays, and the board it then shows holds the best time,
// verified by the server's re-run.
TEST(OnlineGameTest, TheHeadlessGamePlaysOnTheServersRunsAndItsBoardShowsTheVerifiedTime) {
    ServerRig rig(Backend::Sqlite);
    ScratchFolder folder("online-game");
    std::ofstream(folder / "settings") << "tutorialDone=1\n";
    const std::string origin = "http://127.0.0.1:" + std::to_string(rig.server->Port());
    const std::string printed =
        RunProgram(std::string(TWINTILT_PROGRAM) + " sim --server " + origin + " --autoplay --seconds 900" +
                   " --settings '" + (folder / "settings").string() + "' --trace '" +
                   (folder / "trace").string() + "' --data '" + kGameData.string() + "'");

    std::vector<std::int64_t> reported;
    std::ifstream trace(folder / "trace");
    for (std::string line; std::getline(trace, line);) {
        const json entry = json::parse(line, nullptr, false);
        if (entry.value("type", "") == "score") reported.push_back(entry.value("score", std::int64_t{0}));
        if (entry.value("type", "") == "log") {
            EXPECT_NE(entry.value("text", ""), "InitGameServiceLogin Authenticate False") << printed;
        }
    }
    ASSERT_FALSE(reported.empty()) << printed;
    const std::int64_t best = *std::max_element(reported.begin(), reported.end());

    // The game's board: its first row is the player's best, verified (nothing left to verify).
    const std::size_t board = printed.find("board ALL-TIME BEST:\n");
    ASSERT_NE(board, std::string::npos) << printed;
    std::istringstream rows(printed.substr(board));
    std::string title, first;
    std::getline(rows, title);
    std::getline(rows, first);
    EXPECT_EQ(first.rfind("  1. PLAYER 1 " + FormatScore(best) + " ", 0), 0u) << printed;
    EXPECT_EQ(printed.find("VERIFYING"), std::string::npos) << printed;

    // The server agrees: one player, whose best is the re-run's time of the best session.
    const Answer top = rig.Call("GET", "/v1/board?limit=10");
    ASSERT_EQ(top.status, 200);
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.body.dump();
    EXPECT_EQ(top.body["entries"][0].value("timeCs", std::int64_t{0}), best);

    // The token stays beside the settings, for this server only, readable by its owner alone.
    const std::filesystem::path tokenFile =
        folder / ("server-token-http___127.0.0.1_" + std::to_string(rig.server->Port()));
    struct stat info {};
    ASSERT_EQ(::stat(tokenFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string token;
    std::getline(std::ifstream(tokenFile), token);
    ASSERT_EQ(token.size(), 64u);
    EXPECT_EQ(printed.find(token), std::string::npos);
}

}  // namespace
}  // namespace twintilt::server::testing
