/*
 * Drives a game-over screen with retry, options and scores buttons through simulated touches and
 * counts the events it raises. The fixture builds the screen, runs one frame and leaves it
 * deactivated, so a test has to activate it before tapping. Taps aim at world positions that the
 * rig converts to screen coordinates, and a frame is then stepped so that the screen can react.
 * The tests separate three things that are easy to confuse: whether the screen is active, whether
 * a button is flagged as enabled, and whether that button currently answers a touch.
 */
#include <gtest/gtest.h>

#include "flow/GameOverManager.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "widgets/ButtonRig.h"

namespace twintilt::testing {
namespace {

class GameOverManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& screen = world.Create("gameOver");
        gameOver = &screen.AddComponent<GameOverManager>();
        gameOver->mainCamera = rig.camera;
        gameOver->backUI = &world.Create("backUI").AddComponent<Sprite>();
        gameOver->retryButton = &rig.AddButton("retry", kRetry, {2.0f, 2.0f}, true, &screen);
        gameOver->optionsButton = &rig.AddButton("options", kOptions, {2.0f, 2.0f}, true, &screen);
        gameOver->scoresButton = &rig.AddButton("scores", kScores, {2.0f, 2.0f}, true, &screen);
        for (TouchUIButton* button :
             {gameOver->retryButton, gameOver->optionsButton, gameOver->scoresButton}) {
            button->mainCamera = nullptr;  // handed over by the screen
        }
        // Scores gets no subscriber here, because one test taps that button before anything
        // listens to it.
        gameOver->OnRetryPressed.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&retries);
        gameOver->OnOptionsPressed.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&optionPresses);
        // The frame has to run while the screen is still active, since the buttons' cameras were
        // cleared above and taps depend on the screen supplying its own.
        world.Step();
        gameOver->Deactivate();
    }

    void TapAt(Vector3 worldPoint) {
        const Vector2 at = rig.Screen(worldPoint);
        world.Tap(at.x, at.y);
        world.Step();
    }

    // What the controller does when it shows the screen.
    void Show() {
        gameOver->DisableScores();
        gameOver->EnableRetry();
        gameOver->Activate();
    }

    static constexpr Vector3 kRetry{-8.0f, 0.0f, 0.0f};
    static constexpr Vector3 kOptions{0.0f, 0.0f, 0.0f};
    static constexpr Vector3 kScores{8.0f, 0.0f, 0.0f};
    TestWorld world;
    ButtonRig rig{world};
    GameOverManager* gameOver = nullptr;
    RaiseCounter retries;
    RaiseCounter optionPresses;
    RaiseCounter scores;
};

TEST_F(GameOverManagerTest, RetryAndScoresStartDisabled) {
    EXPECT_FALSE(gameOver->RetryEnabled());
    EXPECT_FALSE(gameOver->ScoresEnabled());
    EXPECT_FALSE(gameOver->gameObject().activeSelf());
    // Activating alone does not arm retry. The options tap below does count, which shows that the
    // screen is receiving touches and that retry is really ignoring its own.
    gameOver->Activate();
    TapAt(kRetry);
    EXPECT_EQ(retries.count, 0);
    TapAt(kOptions);
    EXPECT_EQ(optionPresses.count, 1);
    EXPECT_EQ(optionPresses.lastSender, gameOver);
}

TEST_F(GameOverManagerTest, ShownScreenOffersRetryAndOptions) {
    Show();
    EXPECT_TRUE(gameOver->backUI->gameObject().activeSelf());
    EXPECT_EQ(gameOver->scoresButton->state, TouchUIButtonState::Off);
    TapAt(kRetry);
    EXPECT_EQ(retries.count, 1);
    TapAt(kOptions);
    EXPECT_EQ(optionPresses.count, 1);
}

TEST_F(GameOverManagerTest, BackFromOptionsNeedsRetryEnabledAgainAndPressesOnce) {
    Show();
    gameOver->Deactivate();
    EXPECT_FALSE(gameOver->gameObject().activeSelf());
    EXPECT_TRUE(gameOver->backUI->gameObject().activeSelf());  // left to the scene
    // The enabled flag survives Deactivate although the button itself no longer responds, so the
    // flag alone does not prove that a tap will work.
    EXPECT_TRUE(gameOver->RetryEnabled());

    gameOver->Activate();
    TapAt(kRetry);
    EXPECT_EQ(retries.count, 0);  // Deactivate killed the button

    gameOver->EnableRetry();
    TapAt(kRetry);
    EXPECT_EQ(retries.count, 1);
}

TEST_F(GameOverManagerTest, ScoresNeedsEnablingAndASubscriberAndReturnsToIdle) {
    Show();
    // Nothing is enabled or subscribed yet, so this tap must pass without effect; the count of 1
    // further down excludes it.
    TapAt(kScores);
    gameOver->EnableScores();
    gameOver->OnScoresPressed.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&scores);
    const Vector2 at = rig.Screen(kScores);
    // Only the start of a touch is sent, without a release, so the event must be raised on contact
    // and the button must already be idle again after that same frame.
    world.Touch(1, TouchPhase::Began, at.x, at.y);
    world.Step();
    EXPECT_EQ(scores.count, 1);
    EXPECT_EQ(gameOver->scoresButton->state, TouchUIButtonState::Idle);

    gameOver->DisableScores();
    EXPECT_EQ(gameOver->scoresButton->state, TouchUIButtonState::Off);
    TapAt(kScores);
    EXPECT_EQ(scores.count, 1);
}

TEST_F(GameOverManagerTest, DisabledRetryIgnoresTouchesEvenOnAShownScreen) {
    Show();
    gameOver->DisableRetry();
    EXPECT_EQ(gameOver->retryButton->state, TouchUIButtonState::Off);
    TapAt(kRetry);
    EXPECT_EQ(retries.count, 0);
}

}  // namespace
}  // namespace twintilt::testing
