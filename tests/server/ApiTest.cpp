/*
 * Runs the server's HTTP interface against both database backends: players and tokens, runs,
 * replay submissions, verdicts, boards and limits. Each test starts its own ServerRig, while the
 * ApiTest tests share one DailyRecording, a real session played once and then submitted as it is,
 * damaged or edited. The usual path is NewPlayer, NewRun, Submit and Verdict. A submission is
 * answered twice: the HTTP status says whether it was taken in, with 202 for yes, and the verdict
 * asked for afterwards says whether the replay was verified or refused.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "ServerRig.h"
#include "core/DailySeed.h"
#include "platform/ScoreText.h"
#include "replay/ReplayFile.h"
#include "server/Tokens.h"
#include "support/RecordedRun.h"

namespace twintilt::server::testing {
namespace {

using nlohmann::json;

// One session recorded by the headless game on today's daily seed, so every test can issue a run
// it fits (a daily run), and the time `twintilt replay` measures for it.
struct DailyRecording {
    // Taken once, before the constructor's body runs, so the seed, the board query and the
    // expected entry date all rest on the same day.
    std::string date = DailyDate(std::chrono::system_clock::now());
    std::string bytes;
    Replay replay;
    std::string measured;  // as `twintilt replay` prints it

    DailyRecording() {
        ::twintilt::testing::RecordedRun run(DailySeed(date));
        run.PlayUntilReplaysKept(1, 60 * 60 * 10);
        if (run.kept.empty()) throw std::runtime_error("the recorded run kept no replay");
        std::ifstream file(run.kept.front(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
        std::string error;
        replay = *Replay::Decode(bytes, error);

        const std::string command = std::string(TWINTILT_PROGRAM) + " replay '" + run.kept.front().string() +
                                    "' --data '" + kGameData.string() + "' 2>&1";
        // pclose runs when output goes out of scope. If popen fails, the pointer is null, the
        // deleter is not called, the loop reads nothing and the missing label throws.
        std::unique_ptr<FILE, decltype(&pclose)> output(popen(command.c_str(), "r"), &pclose);
        std::string printed;
        char buffer[256];
        while (output && std::fgets(buffer, sizeof buffer, output.get())) printed += buffer;
        const std::string label = "time survived: ";
        const std::size_t at = printed.find(label);
        if (at == std::string::npos) throw std::runtime_error("twintilt replay printed: " + printed);
        // Cuts out the text between the label and the next " s". For a line "time survived: 24.65
        // s" the label is 15 characters long, the " s" is found at 20, and 20 - 0 - 15 = 5
        // characters give "24.65".
        measured =
            printed.substr(at + label.size(), printed.find(" s", at + label.size()) - at - label.size());
    }
};

class ApiTest : public ::testing::TestWithParam<Backend> {
protected:
    static void SetUpTestSuite() {
        // One recording serves both backends and repeated runs of the suite; a call that finds it
        // already made does nothing.
        if (!recording) recording = new DailyRecording();
    }
    // Edits a copy and encodes it again, which gives the result a checksum that fits. The edit
    // therefore passes decoding and is left to the later checks, unlike bytes changed in place.
    static std::string Encoded(const std::function<void(Replay&)>& edit) {
        Replay copy = recording->replay;
        edit(copy);
        const std::vector<std::uint8_t> bytes = copy.Encode();
        return {bytes.begin(), bytes.end()};
    }

    static DailyRecording* recording;
};

DailyRecording* ApiTest::recording = nullptr;

TEST_P(ApiTest, PlayersGetATokenTheServerKeepsOnlyAsItsHash) {
    ServerRig rig(GetParam());
    const ServerRig::Player player = rig.NewPlayer();
    EXPECT_TRUE(LooksLikeToken(player.token)) << player.token;
    EXPECT_NE(rig.NewPlayer().token, player.token);
    EXPECT_FALSE(rig.server->Store().PlayerByTokenHash(player.token));
    const auto stored = rig.server->Store().PlayerByTokenHash(TokenHash(player.token));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->first, player.id);

    struct NameCase {
        json body;
        int status;
    };
    // The accepted names show that spaces, dots, hyphens and underscores are allowed and that 16
    // characters still fit, but a name of nothing but spaces is refused. The last two bodies are
    // valid JSON of the wrong form: a number for the name, and an array in place of the object.
    for (const NameCase& check : std::vector<NameCase>{
             {{{"name", "Ann-Marie_2.0"}}, 200},
             {{{"name", "sixteen chars ok"}}, 200},
             {{{"name", "seventeen chars!!"}}, 400},
             {{{"name", ""}}, 400},
             {{{"name", "   "}}, 400},
             {{{"name", "<script>"}}, 400},
             {{{"name", "Zoë"}}, 400},
             {{{"name", "a'; DROP TABLE players;--"}}, 400},
             {{{"name", 12}}, 400},
             {json::array({"Ann"}), 400},
         }) {
        EXPECT_EQ(rig.Call("PUT", "/v1/players/me/name", player.token, check.body.dump()).status,
                  check.status)
            << check.body.dump();
    }
    EXPECT_EQ(rig.Call("PUT", "/v1/players/me/name", player.token, "{\"name\": ").status, 400);

    // The last header is a valid token with one character added, so a lookup that matched only the
    // beginning would let it in.
    for (const std::string& header : {std::string(), std::string("0123"), std::string(64, 'g'),
                                      std::string(64, '0'), player.token + "0"}) {
        EXPECT_EQ(rig.Call("POST", "/v1/runs", header).status, 401) << header;
    }
    EXPECT_EQ(rig.Call("GET", "/v1/board/around/me").status, 401);
}

TEST_P(ApiTest, ARealReplayIsVerifiedAtTheTimeTheGameMeasuresAndEntersBothBoards) {
    ServerRig rig(GetParam());
    const ServerRig::Player player = rig.NewPlayer("Ann");
    const ServerRig::Player other = rig.NewPlayer("Bob");
    const auto [runId, seed] = rig.NewRun(player, true);
    EXPECT_EQ(seed, DailySeed(recording->date));

    const Answer accepted = rig.Submit(player, runId, recording->bytes);
    ASSERT_EQ(accepted.status, 202) << accepted.body.dump();
    const json verdict = rig.Verdict(player, accepted.body["submissionId"]);
    ASSERT_EQ(verdict["status"], "verified") << verdict.dump();
    // The verdict's time is formatted the way the game prints it, so both sides are compared as
    // text.
    EXPECT_EQ(FormatScore(verdict["timeCs"].get<std::int64_t>()), recording->measured);
    EXPECT_EQ(verdict["rank"], 1);

    for (const std::string& path : {std::string("/v1/board?limit=5"), "/v1/board?daily=" + recording->date}) {
        const Answer board = rig.Call("GET", path);
        ASSERT_EQ(board.status, 200);
        ASSERT_EQ(board.body["entries"].size(), 1u) << path << board.body.dump();
        EXPECT_EQ(board.body["entries"][0]["name"], "Ann");
        EXPECT_EQ(board.body["entries"][0]["timeCs"], verdict["timeCs"]);
        EXPECT_EQ(board.body["entries"][0]["date"].get<std::string>().substr(0, 10), recording->date);
    }
    const Answer mine = rig.Call("GET", "/v1/board/around/me", player.token);
    ASSERT_EQ(mine.status, 200);
    EXPECT_EQ(mine.body["best"]["rank"], 1);
    EXPECT_EQ(mine.body["best"]["timeCs"], verdict["timeCs"]);
    const Answer theirs = rig.Call("GET", "/v1/board/around/me", other.token);
    EXPECT_TRUE(theirs.body["best"].is_null());
    EXPECT_TRUE(theirs.body["entries"].empty());

    // The same run again, or the same replay on another player's daily run.
    EXPECT_EQ(rig.Submit(player, runId, recording->bytes).status, 409);
    // Asking for the submission with another player's token gets 403, although the submission
    // exists.
    EXPECT_EQ(rig.Call("GET", "/v1/submissions/" + accepted.body["submissionId"].dump(), other.token).status,
              403);
}

TEST_P(ApiTest, AReplayEditedToClaimMoreTimeIsMeasuredAtItsTrueTime) {
    ServerRig rig(GetParam());
    const ServerRig::Player player = rig.NewPlayer();
    const std::int64_t runId = rig.NewRun(player, true).first;
    // The claimed score is raised by 100000, yet the time expected is still the measured one: the
    // verdict rests on playing the replay, not on the number stored in it.
    const Answer accepted = rig.Submit(player, runId, Encoded([](Replay& r) { r.score += 100'000; }));
    ASSERT_EQ(accepted.status, 202) << accepted.body.dump();
    const json verdict = rig.Verdict(player, accepted.body["submissionId"]);
    ASSERT_EQ(verdict["status"], "verified") << verdict.dump();
    EXPECT_EQ(FormatScore(verdict["timeCs"].get<std::int64_t>()), recording->measured);
}

TEST_P(ApiTest, AReplayThatIsNotTheRunsIsRefusedWithItsReason) {
    ServerRig rig(GetParam());
    const ServerRig::Player player = rig.NewPlayer();
    struct RefusalCase {
        std::string replay;
        bool daily;
        std::string reason;
    };
    // The first case submits the untouched recording to an ordinary run, whose seed is not the
    // daily one. The other two use a daily run, so the seed fits and only the edited field is
    // wrong. Flipping a bit with ^= 1 is sure to change the fingerprint.
    for (const RefusalCase& check : std::vector<RefusalCase>{
             {recording->bytes, false, "seed"},
             {Encoded([](Replay& r) { r.gameVersion = "0.0.1"; }), true, "game version 0.0.1"},
             {Encoded([](Replay& r) { r.dataFingerprint ^= 1; }), true, "other game data"},
         }) {
        const Answer accepted = rig.Submit(player, rig.NewRun(player, check.daily).first, check.replay);
        ASSERT_EQ(accepted.status, 202) << accepted.body.dump();
        const json verdict = rig.Verdict(player, accepted.body["submissionId"]);
        EXPECT_EQ(verdict["status"], "refused") << check.reason;
        EXPECT_NE(verdict.value("reason", "").find(check.reason), std::string::npos) << verdict.dump();
    }
    EXPECT_TRUE(rig.Call("GET", "/v1/board").body["entries"].empty());
}

TEST_P(ApiTest, BadRequestsAreRefusedWithAMessageAndChangeNothing) {
    // Leaves room for the real recording, which has to be accepted at the end, while a body of
    // limit + 1 bytes is just too long.
    const std::size_t limit = recording->bytes.size() + 1024;
    ServerRig rig(GetParam(), [&](ServerOptions& options) { options.maxBodyBytes = limit; });
    const ServerRig::Player player = rig.NewPlayer();
    const ServerRig::Player other = rig.NewPlayer();
    const std::int64_t runId = rig.NewRun(player, true).first;
    const std::string run = "/v1/runs/" + std::to_string(runId) + "/submission";
    std::string damaged = recording->bytes;
    // Changed after encoding, so the checksum no longer fits and the upload is refused at once
    // with 400, without a verdict.
    damaged[damaged.size() / 2] ^= 0x40;

    struct BadCase {
        std::string method, path, token, body;
        int status;
    };
    // A bad id in the path is a 404, since it names nothing, while a bad query value is a 400.
    // 2026-02-30 has the form of a date but is no day in the calendar. The board's limit is
    // refused both below and above its range.
    for (const BadCase& check : std::vector<BadCase>{
             {"POST", run, player.token, damaged, 400},
             {"POST", run, player.token, recording->bytes.substr(0, 100), 400},
             {"POST", run, player.token, "", 400},
             {"POST", run, player.token, std::string(limit + 1, 'x'), 413},
             {"POST", run, other.token, recording->bytes, 403},
             {"POST", "/v1/runs/999999/submission", player.token, recording->bytes, 404},
             {"POST", "/v1/runs/-1/submission", player.token, recording->bytes, 404},
             {"POST", "/v1/runs/1%20OR%201=1/submission", player.token, recording->bytes, 404},
             {"POST", "/v1/runs?daily=yes", player.token, "", 400},
             {"GET", "/v1/submissions/abc", player.token, "", 404},
             {"GET", "/v1/board?limit=0", "", "", 400},
             {"GET", "/v1/board?limit=1000", "", "", 400},
             {"GET", "/v1/board?limit=ten", "", "", 400},
             {"GET", "/v1/board?daily=2026-02-30", "", "", 400},
             {"GET", "/v1/board?daily='%20OR%20''='", "", "", 400},
             {"GET", "/v1/nothing", "", "", 404},
         }) {
        EXPECT_EQ(
            rig.Call(check.method, check.path, check.token, check.body, "application/octet-stream").status,
            check.status)
            << check.method << " " << check.path;
    }
    // The run was never used up by the refused attempts.
    const Answer accepted = rig.Submit(player, runId, recording->bytes);
    EXPECT_EQ(accepted.status, 202) << accepted.body.dump();
}

TEST_P(ApiTest, SubmissionsAreLimitedPerPlayerAndPerAddress) {
    ServerRig rig(GetParam(), [](ServerOptions& options) {
        options.limits.submissionsPerMinutePerPlayer = 2;
        options.limits.submissionsPerMinutePerAddress = 3;
    });
    const ServerRig::Player first = rig.NewPlayer();
    const ServerRig::Player second = rig.NewPlayer();
    EXPECT_EQ(rig.Submit(first, rig.NewRun(first).first, recording->bytes).status, 202);
    EXPECT_EQ(rig.Submit(first, rig.NewRun(first).first, recording->bytes).status, 202);
    const std::int64_t spare = rig.NewRun(first).first;
    // The player's third submission, one over the limit of 2. It does not count toward the
    // address: the next one, from the second player, is the address's third counted submission and
    // still passes, and only the one after it meets the limit of 3.
    EXPECT_EQ(rig.Submit(first, spare, recording->bytes).status, 429);
    EXPECT_EQ(rig.Submit(second, rig.NewRun(second).first, recording->bytes).status, 202);
    EXPECT_EQ(rig.Submit(second, rig.NewRun(second).first, recording->bytes).status, 429)
        << "the address's limit";
    EXPECT_TRUE(rig.server->Store().Run(spare)) << "a limited submission uses up no run";
}

TEST_P(ApiTest, AReplayFasterThanRealTimeIsRefusedByTheClockCheck) {
    ServerRig rig(GetParam(), [](ServerOptions& options) { options.clockCheck = true; });
    const ServerRig::Player player = rig.NewPlayer();
    // The replay is submitted right after its run was issued, so less time has passed than the
    // recorded session lasted.
    const Answer accepted = rig.Submit(player, rig.NewRun(player, true).first, recording->bytes);
    ASSERT_EQ(accepted.status, 202);
    const json verdict = rig.Verdict(player, accepted.body["submissionId"]);
    EXPECT_EQ(verdict["status"], "refused");
    EXPECT_NE(verdict.value("reason", "").find("passed between its start and its submission"),
              std::string::npos)
        << verdict.dump();
}

TEST_P(ApiTest, AWorkerThatDiesIsReplaced) {
    ServerRig rig(GetParam());
    const pid_t first = rig.server->Workers().Workers().at(0);
    ASSERT_EQ(kill(first, SIGKILL), 0);
    // The replacement happens in the background, so the test looks for a new process id every 20
    // ms and gives up after 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (rig.server->Workers().Workers().at(0) == first && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(rig.server->Workers().Workers().at(0), first);
    const ServerRig::Player player = rig.NewPlayer();
    const Answer accepted = rig.Submit(player, rig.NewRun(player).first, recording->bytes);
    EXPECT_EQ(rig.Verdict(player, accepted.body["submissionId"])["status"], "refused")
        << "wrong seed, by the new worker";
}

INSTANTIATE_TEST_SUITE_P(Backends, ApiTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

TEST(ServerTest, ASecondServerOnTheSamePortFailsToStart) {
    ServerRig first(Backend::Sqlite);
    // The second server gets a database of its own, so the port is what the two compete for.
    TestDatabase other(Backend::Sqlite);
    ServerOptions options;
    options.port = first.server->Port();
    options.database = other.Location();
    options.workerProgram = TWINTILT_SERVER_PROGRAM;
    options.dataDirectory = kGameData;
    EXPECT_THROW(Server{options}, std::runtime_error);
}

}  // namespace
}  // namespace twintilt::server::testing
