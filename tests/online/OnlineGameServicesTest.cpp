/*
 * Drives the online game services frame by frame against a fake server, with a headless local
 * board behind them. A request goes from the client through OnlineGameServices to the scripted
 * transport, whose handler answers from FakeServer's fields; the answer comes back while later
 * frames run, so a test acts, runs frames and then looks. The tests change those fields, or the
 * session said to have been played, and check what was sent, what the local board got, which
 * warnings came and what the leaderboard shows.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/HeadlessGameServices.h"
#include "backends/online/OnlineGameServices.h"
#include "online/ScriptedServer.h"
#include "platform/GameServices.h"
#include "support/ScratchFolder.h"

namespace twintilt::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kToken(64, 'a');
const std::string kOrigin = "http://127.0.0.1:8080";

// The server as the tests want it: one player, runs 7, 8, ... on seeds 1000, 1001, ..., and
// boards whose entries the test sets.
struct FakeServer {
    // Shared by normal and daily runs. The first run fetched is 7 on seed 1000 and the next is 8
    // on seed 1001, whichever kind each one is.
    int runs = 0;
    int playersMade = 0;
    int submitStatus = 202;
    std::string submitBody = R"({"submissionId": 5})";
    std::string status = "verifying";
    std::string top = R"({"entries": []})";
    std::string around = R"({"best": null})";
    std::string knownToken = kToken;

    // The order of the checks matters. Making a player comes before the token check, as a new
    // player has no token yet. The paths are compared by their start, so the longer "/v1/runs/"
    // and "/v1/board/around/me" must be tried before "/v1/runs" and "/v1/board", which would match
    // them too.
    HttpResponse operator()(const HttpRequest& request) {
        if (request.path == "/v1/players") {
            ++playersMade;
            return {201, R"({"id": 3, "token": ")" + knownToken + R"("})", {}, {}};
        }
        if (request.token != knownToken) return {401, R"({"error": "the token is not a player's"})", {}, {}};
        if (request.path.rfind("/v1/runs/", 0) == 0) return {submitStatus, submitBody, {}, {}};
        if (request.path.rfind("/v1/runs", 0) == 0) {
            const bool daily = request.path.find("daily=1") != std::string::npos;
            const int id = 7 + runs++;
            return {201,
                    R"({"runId": )" + std::to_string(id) + R"(, "seed": )" + std::to_string(1000 + id - 7) +
                        (daily ? R"(, "daily": "2026-12-25"})" : "}"),
                    {},
                    {}};
        }
        if (request.path.rfind("/v1/submissions/", 0) == 0) {
            // A time is given only for a verified submission and a reason only for a refused one;
            // otherwise both are null.
            return {200,
                    R"({"status": ")" + status + R"(", "timeCs": )" +
                        (status == "verified" ? "4567" : "null") + R"(, "reason": )" +
                        (status == "refused" ? R"("its seed is not the run's")" : "null") + "}",
                    {},
                    {}};
        }
        if (request.path.rfind("/v1/board/around/me", 0) == 0) return {200, around, {}, {}};
        if (request.path.rfind("/v1/board", 0) == 0) return {200, top, {}, {}};
        return {404, R"({"error": "no such path"})", {}, {}};
    }
};

class OnlineGameServicesTest : public ::testing::Test {
protected:
    ScratchFolder folder{"online"};
    FakeServer server;
    ScriptedServer transport;
    HeadlessGameServices localBoard;
    // What the services are told was played. Seed 1000 is that of the first run the fake server
    // hands out, so by default a report belongs to that run; tests change the seed to move it to
    // another run or to none.
    std::optional<OnlineGameServices::PlayedSession> played =
        OnlineGameServices::PlayedSession{1000, "REPLAY"};
    std::vector<std::string> warnings;
    std::optional<OnlineGameServices> online;
    std::optional<GameServices> client;

    void SetUp() override {
        // The handler looks at `server` when a request arrives, so a test can change its fields
        // between frames.
        transport.handler = [this](const HttpRequest& request) { return server(request); };
        Start();
    }

    // Also serves as a restart of the game: the services and the client are built anew, while the
    // folder with the token file, the local board and the server stay. The client is dropped first
    // because it was built on the services object that emplace() destroys.
    void Start() {
        client.reset();
        online.emplace(
            localBoard, transport, TokenFile(TokenFile::For(folder.Path(), kOrigin)),
            [this](std::int64_t) { return played; },
            [this](const std::string& text) { warnings.push_back(text); },
            [] { return std::string("2026-12-25"); });
        client.emplace(*online);
    }

    // One frame as the engine and the frame driver run it.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            localBoard.Tick();
            client->DeliverAnswers(kFrame);
            online->AfterFrame();
        }
    }

    // Gives nothing if no answer came within the frames, which keeps "not yet" apart from a failed
    // sign-in.
    std::optional<bool> SignIn(int frames = 5) {
        std::optional<bool> answer;
        client->Authenticate([&answer](bool success) { answer = success; });
        Frames(frames);
        return answer;
    }

    std::optional<bool> Report(std::int64_t score, const char* board = "survival") {
        std::optional<bool> answer;
        client->ReportScore(score, board, [&answer](bool success) { answer = success; });
        Frames(5);
        return answer;
    }

    [[nodiscard]] int LocalReports() const {
        int count = 0;
        for (const auto& call : localBoard.calls) count += call.what == "reportScore" ? 1 : 0;
        return count;
    }
};

TEST_F(OnlineGameServicesTest, SignInMakesAPlayerKeepsItsTokenPerServerAndTakesTheFirstRun) {
    EXPECT_EQ(SignIn(), std::optional<bool>(true));
    EXPECT_EQ(server.playersMade, 1);
    EXPECT_EQ(online->RunSeed(false), std::optional<std::uint64_t>(1000));

    const auto file = TokenFile::For(folder.Path(), kOrigin);
    // Characters of the origin that do not suit a file name become underscores: "://" gives three
    // and the port's colon one, while the dots stay.
    EXPECT_EQ(file.filename(), "server-token-http___127.0.0.1_8080");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask leaves the permission bits without the file type; 0600 lets the owner alone read
    // and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    for (const std::string& warning : warnings) EXPECT_EQ(warning.find(kToken), std::string::npos);

    // The next start signs in with the stored token; another server has a file of its own.
    Start();
    EXPECT_EQ(SignIn(), std::optional<bool>(true));
    EXPECT_EQ(server.playersMade, 1);
    // The request carries the token although this services object never made a player, so it was
    // read from the file.
    EXPECT_EQ(transport.requests.back().token, kToken);
    EXPECT_NE(TokenFile::For(folder.Path(), "http://localhost:9000"), file);
}

TEST_F(OnlineGameServicesTest, ATokenTheServerNoLongerKnowsGetsANewPlayer) {
    { std::ofstream(TokenFile::For(folder.Path(), kOrigin)) << std::string(64, 'b') << "\n"; }
    // The fake server knows only the token made of a's, so the stored one made of b's is answered
    // with 401. One new player must follow, and its token must take the old one's place in the
    // file.
    EXPECT_EQ(SignIn(), std::optional<bool>(true));
    EXPECT_EQ(server.playersMade, 1);
    EXPECT_EQ(TokenFile(TokenFile::For(folder.Path(), kOrigin)).Load(), std::optional<std::string>(kToken));
    // The old file was readable by all; the token that replaces it is not.
    struct stat info {};
    ASSERT_EQ(::stat(TokenFile::For(folder.Path(), kOrigin).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// An unreachable server fails the sign-in, the flow reports anyway, and the time stays local.
TEST_F(OnlineGameServicesTest, AnUnreachableServerFailsTheSignInAndTheTimeGoesToTheLocalBoard) {
    struct Case {
        const char* name;
        HttpResponse answer;
        int framesUntilFailed;
    };
    // A status of 0 with an error text stands for a failed connection. That answer needs 2 frames,
    // as what AfterFrame brings in can reach the client only at the next frame's DeliverAnswers.
    // Without any answer the sign-in gives up after 300 frames of 1/60 s, which is 5 s.
    for (const Case& c : {Case{"refused at once", {0, "", "Connection", {}}, 2},
                          Case{"never answers", {ScriptedServer::kNoAnswer, "", "", {}}, 300}}) {
        SCOPED_TRACE(c.name);
        localBoard.calls.clear();
        transport.handler = [&c](const HttpRequest&) { return c.answer; };
        Start();
        std::optional<bool> answer;
        client->Authenticate([&answer](bool success) { answer = success; });
        // Stopping one frame short and then running one more pins the failure to the exact frame.
        Frames(c.framesUntilFailed - 1);
        EXPECT_FALSE(answer.has_value());
        Frames(1);
        EXPECT_EQ(answer, std::optional<bool>(false));
        EXPECT_TRUE(client->KeepsScoresSignedOut());

        EXPECT_EQ(Report(4567), std::optional<bool>(false));
        ASSERT_EQ(LocalReports(), 1);
        EXPECT_EQ(localBoard.calls.back().score, 4567);
        // The report must not have tried the server: no run was ever fetched to submit to.
        EXPECT_EQ(transport.Count("POST", "/v1/runs/"), 0);
    }
}

TEST_F(OnlineGameServicesTest, ASessionPlayedOnTheRunIsSubmittedWithItsReplayAndANewRunFetched) {
    ASSERT_EQ(SignIn(), std::optional<bool>(true));
    EXPECT_EQ(Report(4567), std::optional<bool>(true));
    ASSERT_EQ(transport.Count("POST", "/v1/runs/7/submission"), 1);
    // The count asserted above is 1, so the search finds a request and the iterator can be read.
    const auto submitted =
        std::find_if(transport.requests.begin(), transport.requests.end(),
                     [](const HttpRequest& r) { return r.path == "/v1/runs/7/submission"; });
    EXPECT_EQ(submitted->body, "REPLAY");
    EXPECT_EQ(submitted->token, kToken);
    EXPECT_EQ(LocalReports(), 1);
    // Run 7 is used up by the submission; the next one, run 8, has seed 1000 + 8 - 7 = 1001.
    EXPECT_EQ(online->RunSeed(false), std::optional<std::uint64_t>(1001));

    // A session that did not play on the run's seed reaches the local board only.
    played->seed = 42;
    // Seed 42 matches no fetched run, so the submissions stay at 1 while the local reports go to
    // 2. The answer is still true, as nothing was refused.
    EXPECT_EQ(Report(1234), std::optional<bool>(true));
    EXPECT_EQ(transport.Count("POST", "/v1/runs/"), 1);
    EXPECT_EQ(LocalReports(), 2);
}

TEST_F(OnlineGameServicesTest, ARefusedSubmissionFailsTheReportAndKeepsTheTimeLocally) {
    server.submitStatus = 409;
    server.submitBody = R"({"error": "run 7 was submitted already"})";
    ASSERT_EQ(SignIn(), std::optional<bool>(true));
    EXPECT_EQ(Report(4567), std::optional<bool>(false));
    EXPECT_EQ(LocalReports(), 1);
    ASSERT_FALSE(warnings.empty());
    // Scores are in hundredths of a second, so 4567 reads as 45.67 s. The warning must give both
    // the time and the server's own reason.
    EXPECT_NE(warnings.back().find("45.67 s"), std::string::npos);
    EXPECT_NE(warnings.back().find("run 7 was submitted already"), std::string::npos);
}

TEST_F(OnlineGameServicesTest, TheDailyRunIsFetchedWhenAskedForAndItsBoardIsTheDays) {
    ASSERT_EQ(SignIn(), std::optional<bool>(true));
    // Asking is what starts the fetch: the first call has no seed to give, and the run is there
    // two frames later. Sign-in already took run 7, so the daily one is run 8 on seed 1001.
    EXPECT_EQ(online->RunSeed(true), std::nullopt);
    Frames(2);
    EXPECT_EQ(transport.Count("POST", "/v1/runs?daily=1"), 1);
    const std::optional<std::uint64_t> daily = online->RunSeed(true);
    ASSERT_TRUE(daily.has_value());
    played->seed = *daily;
    EXPECT_EQ(Report(4567, "daily"), std::optional<bool>(true));
    EXPECT_EQ(transport.Count("POST", "/v1/runs/8/submission"), 1);
    EXPECT_EQ(localBoard.calls.back().leaderboardId, "daily");
}

// The name alone is not enough, as the player's best and a time still being verified are both
// called "YOU". The result points into `view` and is good only as long as its rows are.
const LeaderboardView::Row* RowNamed(const LeaderboardView& view, const std::string& name, bool verifying) {
    for (const LeaderboardView::Row& row : view.rows) {
        if (row.name == name && row.verifying == verifying) return &row;
    }
    return nullptr;
}

TEST_F(OnlineGameServicesTest, TheBoardsShowNamesTheOwnBestAVerifyingTimeThenTheVerifiedOne) {
    // Each entry tests a rule of its own. The first is plain: 99.5 is shown as 99.50 and the
    // timestamp is cut to its day. The second has the signed-in player's id, 3, so it is marked as
    // latest, and its empty name becomes "PLAYER 3". The third has a line break in its name and a
    // date that is none; both are replaced by question marks.
    server.top = R"({"entries": [
        {"rank": 1, "playerId": 9, "name": "Ana", "time": 99.5, "timeCs": 9950, "date": "2026-12-24T10:00:00Z"},
        {"rank": 2, "playerId": 3, "name": "", "time": 12.0, "timeCs": 1200, "date": "2026-12-25T09:30:00Z"},
        {"rank": 3, "playerId": 4, "name": "bad\nname", "time": 1.0, "timeCs": 100, "date": "x"}]})";
    server.around = R"({"best": {"rank": 2, "playerId": 3, "name": "", "time": 12.0, "timeCs": 1200,
                        "date": "2026-12-25T09:30:00Z"}})";
    ASSERT_EQ(SignIn(), std::optional<bool>(true));
    ASSERT_EQ(Report(4567), std::optional<bool>(true));

    client->ShowLeaderboardUI();
    const LeaderboardView* shown = online->OpenLeaderboard();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->notice, "LOADING");
    Frames(2);
    shown = online->OpenLeaderboard();
    EXPECT_EQ(shown->title, "ALL-TIME BEST");
    EXPECT_TRUE(shown->showsNames);
    EXPECT_EQ(shown->notice, "");
    // Three rows from the top list, the player's own best and the time being verified make at
    // least five.
    ASSERT_GE(shown->rows.size(), 5u);
    EXPECT_EQ(shown->rows[0].name, "Ana");
    EXPECT_EQ(shown->rows[0].score, "99.50");
    EXPECT_EQ(shown->rows[0].date, "2026-12-24");
    EXPECT_FALSE(shown->rows[0].latest);
    EXPECT_EQ(shown->rows[1].name, "PLAYER 3");
    EXPECT_TRUE(shown->rows[1].latest);
    EXPECT_EQ(shown->rows[2].name, "bad?name");
    EXPECT_EQ(shown->rows[2].date, "?");
    const LeaderboardView::Row* own = RowNamed(*shown, "YOU", false);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->rank, 2);
    const LeaderboardView::Row* verifying = RowNamed(*shown, "YOU", true);
    ASSERT_NE(verifying, nullptr);
    EXPECT_EQ(verifying->score, "45.67");
    // A time still being verified has no place on the board yet, so its rank is 0.
    EXPECT_EQ(verifying->rank, 0);

    // Once the re-run is done the boards are read again and the time waits no more.
    const int revision = shown->revision;
    server.status = "verified";
    // One whole poll interval, and two frames more for the answers to come in and the boards to be
    // read again.
    Frames(OnlineGameServices::kPollFrames + 2);
    shown = online->OpenLeaderboard();
    EXPECT_NE(shown->revision, revision);
    EXPECT_EQ(RowNamed(*shown, "YOU", true), nullptr);
    EXPECT_FALSE(online->Busy());

    // A touch moves on: the day's board, the local one, then closed.
    online->CloseLeaderboard();
    // The day is the one that the date function handed over in Start() gives, not the machine's.
    EXPECT_EQ(online->OpenLeaderboard()->title, "TODAY  2026-12-25");
    EXPECT_GE(transport.Count("GET", "/v1/board?limit=10&daily=2026-12-25"), 1);
    online->CloseLeaderboard();
    EXPECT_EQ(online->OpenLeaderboard()->title, "ON THIS DEVICE");
    online->CloseLeaderboard();
    EXPECT_EQ(online->OpenLeaderboard(), nullptr);
}

TEST_F(OnlineGameServicesTest, ARefusedReRunIsToldAndLeavesTheVerifyingRow) {
    ASSERT_EQ(SignIn(), std::optional<bool>(true));
    ASSERT_EQ(Report(4567), std::optional<bool>(true));
    server.status = "refused";
    // The submission itself was accepted; the refusal is learned only when its status is polled,
    // so a whole interval has to pass.
    Frames(OnlineGameServices::kPollFrames + 2);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("its seed is not the run's"), std::string::npos);
    client->ShowLeaderboardUI();
    Frames(2);
    EXPECT_EQ(RowNamed(*online->OpenLeaderboard(), "YOU", true), nullptr);
}

// The browser's page: a plain file server is asked nothing more than its page, and the local
// player plays as without a server; the game's own server is signed in to.
TEST_F(OnlineGameServicesTest, WhereTheServerIsOptionalOnlyAnOriginWithTheGameServicesIsSignedInTo) {
    struct Case {
        const char* name;
        HttpResponse page;
        bool online;
    };
    // The first and third pages have the same status and body. What tells them apart is the
    // x-twintilt-game-services header, and only with it is the server asked for a player.
    for (const Case& c :
         {Case{"plain file server", {200, "<html>", "", {}}, false},
          Case{"offline", {0, "", "Connection", {}}, false},
          Case{"the game's server", {200, "<html>", "", {{"x-twintilt-game-services", "v1"}}}, true}}) {
        SCOPED_TRACE(c.name);
        transport.requests.clear();
        warnings.clear();
        localBoard.calls.clear();
        transport.handler = [this, &c](const HttpRequest& request) {
            return request.path == "/" ? c.page : server(request);
        };
        Start();
        online->SetServerOptional(true);
        // Sign-in succeeds even offline, unlike where the server is required; SignedIn() tells
        // whether there is a server behind it.
        EXPECT_EQ(SignIn(), std::optional<bool>(true));
        EXPECT_EQ(online->SignedIn(), c.online);
        EXPECT_EQ(transport.Count("POST", "/v1/players"), c.online ? 1 : 0);
        EXPECT_EQ(Report(4567), std::optional<bool>(true)) << "the local board took it";
        EXPECT_EQ(LocalReports(), 1);
        if (!c.online) {
            EXPECT_EQ(transport.requests.size(), 1u) << "nothing asked past the page";
        }
    }
}

TEST_F(OnlineGameServicesTest, SignedOutTheOnlyBoardIsTheLocalOne) {
    transport.handler = [](const HttpRequest&) { return HttpResponse{0, "", "Connection", {}}; };
    Start();
    ASSERT_EQ(SignIn(), std::optional<bool>(false));
    client->ShowLeaderboardUI();
    ASSERT_NE(online->OpenLeaderboard(), nullptr);
    // Alone, the local board has no title; it is called "ON THIS DEVICE" only when it follows the
    // server's boards. One close is therefore enough here.
    EXPECT_EQ(online->OpenLeaderboard()->title, "");
    online->CloseLeaderboard();
    EXPECT_EQ(online->OpenLeaderboard(), nullptr);
    EXPECT_EQ(transport.Count("GET", "/v1/board"), 0);
}

}  // namespace
}  // namespace twintilt::testing
