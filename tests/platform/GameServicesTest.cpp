/*
 * Checks that answers from a game services backend reach the caller's callback during a later
 * delivery, and not inside the call that asked for them. Calls go from the client to a headless
 * backend that answers after a set number of frames, and stepping the test world moves those
 * answers along. The sign-in time limit is measured in frames as well. The last test replaces the
 * world with a backend that answers at once and delivers by hand, which shows the queue on its
 * own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameServicesBackend.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

using Answer = HeadlessGameServices::Answer;

class GameServicesTest : public ::testing::Test {
protected:
    testing::TestWorld world;
    // Both references are initialised from `world`, so they must stay declared after it.
    GameServices& client = world.engine.gameServices;
    HeadlessGameServices& backend = world.device.gameServices;
};

TEST_F(GameServicesTest, AnswersArriveAtTheStartOfTheFrameTheyFallDueInNeverInsideTheCall) {
    struct Case {
        int delayFrames;
        Answer answer;
    };
    const Case cases[] = {{1, Answer::Success}, {1, Answer::Failure}, {3, Answer::Success}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delayFrames);
        backend.answerDelayFrames = c.delayFrames;
        backend.signInAnswer = c.answer;
        backend.reportAnswer = c.answer;
        // Taken before the calls, so that the expected frame can be counted from here.
        const long calledIn = world.device.framesRun;
        std::vector<std::string> heard;
        std::vector<long> frames;
        client.Authenticate([&](bool success) {
            heard.push_back(success ? "signIn:ok" : "signIn:failed");
            frames.push_back(world.device.framesRun);
        });
        client.ReportScore(123456789012LL, "board", [&](bool success) {
            heard.push_back(success ? "report:ok" : "report:failed");
            frames.push_back(world.device.framesRun);
        });
        EXPECT_TRUE(heard.empty());
        // Two frames more than the delay, so that a late or repeated answer would still show up in
        // `heard`.
        world.Step(c.delayFrames + 2);
        const bool ok = c.answer == Answer::Success;
        EXPECT_EQ(heard, (std::vector<std::string>{ok ? "signIn:ok" : "signIn:failed",
                                                   ok ? "report:ok" : "report:failed"}));
        // With a delay of 3 and a call made at frame count N, both callbacks must see N + 3.
        EXPECT_EQ(frames, (std::vector<long>{calledIn + c.delayFrames, calledIn + c.delayFrames}));
    }
}

TEST_F(GameServicesTest, CallsReachTheBackendWithTheirValuesAndUnansweredCallsStaySilent) {
    backend.signInAnswer = Answer::Never;
    backend.reportAnswer = Answer::Never;
    int answers = 0;
    client.Activate();
    client.Authenticate([&](bool) { ++answers; });
    client.ReportScore(1234, "twintilt.leaderboard.survival", [&](bool) { ++answers; });
    client.ShowLeaderboardUI();
    // 30 frames stay far below the 300 frames of sign-in patience; a longer wait would bring the
    // timeout's failure and make `answers` 1.
    world.Step(30);
    EXPECT_EQ(answers, 0);
    ASSERT_EQ(backend.calls.size(), 4u);
    EXPECT_EQ(backend.calls[0].what, "activate");
    EXPECT_EQ(backend.calls[1].what, "signIn");
    EXPECT_EQ(backend.calls[2].what, "reportScore");
    EXPECT_EQ(backend.calls[2].score, 1234);
    EXPECT_EQ(backend.calls[2].leaderboardId, "twintilt.leaderboard.survival");
    EXPECT_EQ(backend.calls[3].what, "showLeaderboard");
}

// An unreachable server must not hold the game: 5 s of frames without an answer is a failed
// sign-in, and the answer that comes after that is dropped.
TEST_F(GameServicesTest, ASignInUnansweredForFiveSecondsOfFramesFailsAndItsLateAnswerIsDropped) {
    // 5 s at 60 frames per second is 300 frames, so the backend's own answer is set for frame 360.
    const int patienceFrames = static_cast<int>(GameServices::kSignInPatience * 60.0f);
    backend.answerDelayFrames = patienceFrames + 60;
    std::vector<bool> heard;
    client.Authenticate([&](bool success) { heard.push_back(success); });
    // After 299 frames the sign-in is still open; the single step that follows is the 300th and
    // fails it.
    world.Step(patienceFrames - 1);
    EXPECT_TRUE(heard.empty());
    world.Step(1);
    EXPECT_EQ(heard, std::vector<bool>{false});
    // Reaches frame 420, past the backend's answer at 360, which must not add a second entry.
    world.Step(120);
    EXPECT_EQ(heard, std::vector<bool>{false});

    // A report is not timed: it waits as long as it takes.
    backend.answerDelayFrames = patienceFrames * 2;
    int reports = 0;
    client.ReportScore(1, "board", [&](bool) { ++reports; });
    world.Step(patienceFrames * 2);
    EXPECT_EQ(reports, 1);
}

// Answers inside the call itself, the worst a backend can do.
struct InstantBackend : GameServicesBackend {
    void Activate() override {}
    // The answer runs before SignIn returns, so the client is still inside Authenticate when it
    // comes.
    void SignIn(std::function<void(bool)> answer) override { answer(true); }
    void ReportScore(std::int64_t, std::string_view, std::function<void(bool)> answer) override {
        answer(false);
    }
    void ShowLeaderboard() override {}
    [[nodiscard]] std::optional<std::int64_t> BestScore(std::string_view) override { return std::nullopt; }
};

TEST(GameServicesQueueTest, InstantAnswersWaitForDeliveryAndAnswersToCallbacksWaitForTheNextOne) {
    InstantBackend backend;
    GameServices client(backend);
    std::vector<std::string> heard;
    client.Authenticate([&](bool success) {
        heard.push_back(success ? "signIn:ok" : "signIn:failed");
        // This report is made during a delivery and is answered at once, so its answer joins the
        // queue while that queue is being handed out. It must wait for the next DeliverAnswers.
        client.ReportScore(5, "board", [&](bool ok) { heard.push_back(ok ? "report:ok" : "report:failed"); });
    });
    EXPECT_TRUE(heard.empty());
    client.DeliverAnswers();
    EXPECT_EQ(heard, std::vector<std::string>{"signIn:ok"});
    client.DeliverAnswers();
    EXPECT_EQ(heard, (std::vector<std::string>{"signIn:ok", "report:failed"}));
    // A further delivery adds nothing, because an answer is handed out once.
    client.DeliverAnswers();
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace twintilt
