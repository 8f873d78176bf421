/*
 * Checks the development build's kill key by running the whole game scene to a given screen,
 * pressing the key and looking at what remains active. Two tests cover where the key must end the
 * session and where it must have no effect. Beyond the state, they check event subscriptions,
 * because a handler left over from an interrupted screen would make later buttons act twice or for
 * the wrong screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/GameManagerRig.h"

namespace twintilt::testing {
namespace {

using State = GameState_t;

// Holds the key for one frame and releases it in the next, so the game sees a complete press and a
// later call counts as a new one.
void PressKillKey(GameSceneRig& rig) {
    rig.world.Key(KeyCode::X, true);
    rig.world.Step();
    rig.world.Key(KeyCode::X, false);
    rig.world.Step();
}

// The development build's X key ends a session from play, the pause screen, the options over it or
// the tilt warning, and leaves the game as a real death in play would: one screen live at a time,
// and the game-over screen with its options and retry working.
TEST(DebugKeyTest, KillKeyEndsTheSessionAsADeathInPlayWould) {
    // Each entry takes a running session to the screen from which the key is pressed. The
    // functions return void, which ASSERT_TRUE requires; a failure there leaves that function
    // only.
    const struct {
        std::string from;
        std::function<void(GameSceneRig&)> reach;
    } cases[] = {
        {"play", [](GameSceneRig&) {}},
        {"pause", [](GameSceneRig& rig) { rig.Press(*rig.pause->pauseButton); }},
        {"options over pause",
         [](GameSceneRig& rig) {
             rig.Press(*rig.pause->pauseButton);
             rig.Press(*rig.pause->optionsButton);
             ASSERT_TRUE(rig.options->isActive);
         }},
        {"tilt warning",
         [](GameSceneRig& rig) {
             const float z = -0.95f;
             // y is derived from z to keep gravity at length 1: with z = -0.95 it is
             // -sqrt(0.0975), about -0.31. The warning appears only after some time, hence the
             // stepping that follows.
             rig.world.device.gravity = {0.0f, -std::sqrt(1.0f - z * z), z};
             ASSERT_TRUE(rig.StepUntil([&] { return rig.tilt->isActive; }, 5.0f));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // A new scene for each case, so handlers and screens left by one cannot affect the next.
        GameSceneRig rig;
        rig.world.engine.SetDevelopmentBuild(true);
        rig.Begin();
        ASSERT_TRUE(rig.ReachSession());
        rig.world.StepSeconds(1.0f);
        c.reach(rig);

        PressKillKey(rig);
        EXPECT_EQ(rig.game.state, State::GameOver);
        EXPECT_FALSE(rig.pause->isActive);
        EXPECT_FALSE(rig.pause->pauseButton->isActive);
        EXPECT_FALSE(rig.options->isActive);
        EXPECT_FALSE(rig.tilt->isActive);
        EXPECT_FALSE(rig.tilt->OnBack.HasHandlers());
        // Ending a session from the pause screen must leave time running at normal speed.
        EXPECT_EQ(rig.world.engine.time.timeScale, 1.0f);
        ASSERT_TRUE(rig.StepUntil([&] { return rig.gameOver->isActive; }, 4.0f));

        rig.Press(*rig.gameOver->optionsButton);
        ASSERT_TRUE(rig.options->isActive);
        // Exactly one handler, and it is the game-over screen's. When the options were open over
        // the pause screen, the pause screen's subscription must be gone, or going back would lead
        // there.
        EXPECT_EQ(rig.options->OnBackPressed.HandlerCount(), 1u);
        EXPECT_EQ(
            rig.options->OnBackPressed.CountSubscriptions<&GameManager::GameOverManager_OptionsOnBackPressed>(
                &rig.game),
            1);
        rig.Press(*rig.options->backButton);
        EXPECT_FALSE(rig.options->isActive);
        ASSERT_TRUE(rig.Retry());
        // After a retry the session end is subscribed once; a second subscription would end the
        // next session twice.
        EXPECT_EQ(rig.player.manager.OnGameOver.CountSubscriptions<&GameManager::EndSession>(&rig.game), 1);
    }
}

TEST(DebugKeyTest, KillKeyDoesNothingOutsideSessionAndPauseOrInAReleaseBuild) {
    GameSceneRig tutorial;
    tutorial.world.engine.SetDevelopmentBuild(true);
    tutorial.Begin();
    ASSERT_TRUE(tutorial.ReachMenu());
    PressKillKey(tutorial);
    EXPECT_EQ(tutorial.game.state, State::MainMenu);
    ASSERT_TRUE(tutorial.StartFromMenu());
    ASSERT_EQ(tutorial.game.state, State::Tutorial);
    // The player's left side and the player manager must stay active, so the key has not quietly
    // killed anything while the state stayed the same.
    PressKillKey(tutorial);
    EXPECT_EQ(tutorial.game.state, State::Tutorial);
    EXPECT_TRUE(tutorial.player.left.IsActive());
    EXPECT_TRUE(tutorial.player.manager.IsActive());

    GameSceneRig release;
    // The same running session in which the key works in a development build, so only the build
    // setting differs.
    release.world.engine.SetDevelopmentBuild(false);
    release.Begin();
    ASSERT_TRUE(release.ReachSession());
    PressKillKey(release);
    EXPECT_EQ(release.game.state, State::Session);
    EXPECT_TRUE(release.player.left.IsActive());
}

}  // namespace
}  // namespace twintilt::testing
