/*
 * Plays the real game from the main menu through sessions, pauses, a tilt warning and retries, and
 * checks when the running time and the best time are visible and what they read. Start builds the
 * world and leaves the menu, and ReachSession waits for play to begin, so they are called in that
 * order. Expected texts are made with the game's own timer formatting, which keeps the tests
 * independent of the exact layout of a time. The best comes either from an earlier session of the
 * same run or from the stored score.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "combat/PlayerTarget.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "flow/MainMenuManager.h"
#include "flow/SessionTimeHUD.h"
#include "flow/TiltWarningManager.h"
#include "platform/TextMesh.h"
#include "support/ContentWorld.h"
#include "widgets/TouchUITimer.h"

namespace twintilt::testing {
namespace {

// The running time through the real game: which states show it and what it reads.
class SessionTimeHUDTest : public ::testing::Test {
protected:
    [[nodiscard]] GameState_t State() const { return content->refs.gameManager->state; }
    [[nodiscard]] const TextMesh& Time() const { return *content->refs.sessionTimeHUD->timeText; }
    [[nodiscard]] const TextMesh& Best() const { return *content->refs.sessionTimeHUD->bestText; }
    [[nodiscard]] std::string Formatted(float seconds) const {
        return content->refs.timer->GetFormattedSeconds(seconds);
    }
    // ASSERT_TRUE returns from the function it stands in, so this helper must return void, and a
    // failure here ends the helper but not the test that called it.
    void Start(const GameSceneOptions& options) {
        content.emplace(options);
        content->world.engine.settings.SetInt("tutorialDone", 1);
        ASSERT_TRUE(content->StepUntil([this] { return content->refs.mainMenuManager->isActive; }, 12.0f));
        EXPECT_FALSE(Time().IsVisible());
        ASSERT_TRUE(content->Press("start"));
    }
    void ReachSession() {
        ASSERT_TRUE(content->StepUntil([this] { return State() == GameState_t::Session; }, 5.0f));
        // Goes 30 frames into the session, so the checks that follow do not look at its very first
        // frame.
        content->world.Step(30);
    }

    // Empty until a test builds it, because the scene options differ from test to test and are
    // needed at construction.
    std::optional<ContentWorld> content;
};

TEST_F(SessionTimeHUDTest, RunsThroughASessionHidesBehindItsScreensAndKeepsTheBest) {
    Start(GameSceneOptions{});
    ReachSession();
    content->world.StepSeconds(2.0f);
    EXPECT_TRUE(Time().IsVisible());
    // Compared with the manager's time after the same frame, so a text that lags one update behind
    // can fail here.
    EXPECT_EQ(Time().text, Formatted(content->refs.gameManager->sessionTime));
    EXPECT_FALSE(Best().IsVisible()) << "no session of this run has ended yet";

    // The pause and tilt screens show the time with their own timer.
    ASSERT_TRUE(content->Press("pause"));
    EXPECT_FALSE(Time().IsVisible());
    ASSERT_TRUE(content->Press("pause.back"));
    content->world.Step();
    EXPECT_TRUE(Time().IsVisible());
    content->world.device.gravity = {0.0f, 0.0f, -1.0f};  // lying flat
    ASSERT_TRUE(content->StepUntil([this] { return content->refs.tiltWarningManager->isActive; }, 5.0f));
    content->world.Step();
    EXPECT_FALSE(Time().IsVisible());
    // Held upright again before leaving the warning, since a device that stays flat would bring it
    // back.
    content->world.device.gravity = {0.0f, -1.0f, 0.0f};
    ASSERT_TRUE(content->Press("tilt.back"));
    // The tilt warning gives way to the pause screen, not to the session, so a second press is
    // needed before the time shows again.
    ASSERT_TRUE(content->Press("pause.back"));
    content->world.Step();
    EXPECT_TRUE(Time().IsVisible());

    content->refs.target->Kill();
    ASSERT_TRUE(content->StepUntil([this] { return State() == GameState_t::GameOver; }, 4.0f));
    content->world.Step();
    // Kept in a local because sessionTime belongs to the next session once retry is pressed, while
    // the best must still show this value.
    const float survived = content->refs.gameManager->sessionTime;
    EXPECT_FALSE(Time().IsVisible());
    ASSERT_TRUE(content->StepUntil([this] { return content->refs.gameOverManager->isActive; }, 4.0f));
    EXPECT_FALSE(Time().IsVisible());
    EXPECT_FALSE(Best().IsVisible());

    ASSERT_TRUE(content->Press("gameover.retry"));
    ReachSession();
    EXPECT_TRUE(Time().IsVisible());
    EXPECT_EQ(Time().text, Formatted(content->refs.gameManager->sessionTime));
    EXPECT_TRUE(Best().IsVisible());
    EXPECT_EQ(Best().text, "BEST " + Formatted(survived));

    // A shorter session keeps the best it did not beat.
    content->refs.target->Kill();
    // This session ends soon after ReachSession, whereas the first one ran for 2 s more, so the
    // best must stay as it was.
    ASSERT_TRUE(content->StepUntil([this] { return content->refs.gameOverManager->isActive; }, 6.0f));
    ASSERT_TRUE(content->Press("gameover.retry"));
    ReachSession();
    EXPECT_EQ(Best().text, "BEST " + Formatted(survived));
}

// A best stored on the board from earlier runs shows from the first session on, until this run beats it.
TEST_F(SessionTimeHUDTest, ShowsTheStoredBestUntilThisRunBeatsIt) {
    // Start is not used here, because the stored best has to be set after the world is built but
    // before its first frame runs.
    content.emplace(GameSceneOptions{});
    content->world.device.gameServices.bestScore = 250;  // 2.50 s, hundredths as the board keeps them
    content->world.engine.settings.SetInt("tutorialDone", 1);
    ASSERT_TRUE(content->StepUntil([this] { return content->refs.mainMenuManager->isActive; }, 12.0f));
    ASSERT_TRUE(content->Press("start"));
    ReachSession();
    EXPECT_TRUE(Best().IsVisible());
    EXPECT_EQ(Best().text, "BEST " + Formatted(2.5f));

    content->world.StepSeconds(3.0f);
    content->refs.target->Kill();
    ASSERT_TRUE(content->StepUntil([this] { return content->refs.gameOverManager->isActive; }, 6.0f));
    const float survived = content->refs.gameManager->sessionTime;
    // Guards the test itself: if the session had not outlasted the stored 2.5 s, the last check
    // would say nothing about a beaten best.
    ASSERT_GT(survived, 2.5f);
    ASSERT_TRUE(content->Press("gameover.retry"));
    ReachSession();
    EXPECT_EQ(Best().text, "BEST " + Formatted(survived));
}

TEST_F(SessionTimeHUDTest, TheTutorialHasNoClock) {
    // The first option leads into the tutorial even though Start marks it as done in the settings.
    Start(GameSceneOptions{true, {}});
    ASSERT_TRUE(content->StepUntil([this] { return State() == GameState_t::Tutorial; }, 5.0f));
    for (int second = 0; second < 5; ++second) {
        content->world.StepSeconds(1.0f);
        // Makes sure the tutorial is still running at each look, so the hidden texts are really
        // those of the tutorial.
        ASSERT_EQ(State(), GameState_t::Tutorial);
        EXPECT_FALSE(Time().IsVisible());
        EXPECT_FALSE(Best().IsVisible());
    }
}

}  // namespace
}  // namespace twintilt::testing
