/*
 * Walks the assembled game from screen to screen by pressing its named buttons, and checks what
 * each press leaves behind: the active manager, the game state, a stored preference or a recorded
 * game-service call. Every test gets its own ContentWorld from the fixture, goes from the main
 * menu into a session, and ends by requiring an empty warning list. The presses form one path,
 * since a button can be pressed only once an earlier step has opened its screen, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/PlayerTarget.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "flow/MainMenuManager.h"
#include "flow/OptionsManager.h"
#include "flow/PauseManager.h"
#include "flow/TiltWarningManager.h"
#include "platform/Engine.h"
#include "support/ContentWorld.h"

namespace twintilt::testing {
namespace {

// Every named button, pressed where its name says it is, does what its screen promises: the layout
// leaves each button reachable, inside the screen and clear of its neighbours.
class ScreenButtons : public ::testing::Test {
protected:
    // Members are built before this body runs, so the world already exists here, and the flag is
    // stored before a test body steps it.
    ScreenButtons() { content.world.engine.settings.SetInt("tutorialDone", 1); }

    // A key that was never written reads as 0, so a check for -1 passes only if the button really
    // stored something.
    [[nodiscard]] int Stored(const char* key) const { return content.world.engine.settings.GetInt(key, 0); }
    [[nodiscard]] GameState_t State() const { return content.refs.gameManager->state; }
    // Counts over the whole life of the world, so an expected 1 also rules out a call made earlier
    // by another screen.
    [[nodiscard]] int Calls(const std::string& what) const {
        int count = 0;
        for (const auto& call : content.world.device.gameServices.calls) count += call.what == what ? 1 : 0;
        return count;
    }
    void ReachMenu() {
        ASSERT_TRUE(content.StepUntil([this] { return content.refs.mainMenuManager->isActive; }, 12.0f));
    }
    void ReachSession() {
        ASSERT_TRUE(content.StepUntil([this] { return State() == GameState_t::Session; }, 5.0f));
        content.world.Step(30);  // past the transition, touches open
    }

    ContentWorld content;
};

TEST_F(ScreenButtons, MainMenuAndItsOptionsRespond) {
    ReachMenu();
    ASSERT_TRUE(content.Press("scores"));
    EXPECT_EQ(Calls("showLeaderboard"), 1);
    ASSERT_TRUE(content.Press("options"));
    ASSERT_TRUE(content.refs.optionsManager->isActive);
    for (const char* option : {"sfx", "music", "wave", "shake", "vibration"}) {
        ASSERT_TRUE(content.Press(std::string("options.") + option));
    }
    // Each option was pressed exactly once, so each must now hold -1. The button names are not the
    // stored keys: "wave", for example, is kept under "wavefxPref".
    for (const char* key : {"sfxPref", "musicPref", "wavefxPref", "shakePref", "vibrationPref"}) {
        EXPECT_EQ(Stored(key), -1) << key;
    }
    ASSERT_TRUE(content.Press("options.back"));
    EXPECT_FALSE(content.refs.optionsManager->isActive);
    ASSERT_TRUE(content.Press("start"));
    ReachSession();
    EXPECT_EQ(content.Warnings(), std::vector<std::string>{});
}

TEST_F(ScreenButtons, PauseTiltWarningAndGameOverRespond) {
    ReachMenu();
    ASSERT_TRUE(content.Press("start"));
    ReachSession();

    ASSERT_TRUE(content.Press("pause"));
    ASSERT_EQ(State(), GameState_t::Pause);
    ASSERT_TRUE(content.Press("pause.options"));
    ASSERT_TRUE(content.refs.optionsManager->isActive);
    ASSERT_TRUE(content.Press("options.vibration"));
    EXPECT_EQ(Stored("vibrationPref"), -1);
    // Options was opened from the pause screen here, so closing it must lead back there and not
    // into play.
    ASSERT_TRUE(content.Press("options.back"));
    ASSERT_TRUE(content.refs.pauseManager->isActive);
    ASSERT_TRUE(content.Press("pause.back"));
    ASSERT_EQ(State(), GameState_t::Session);

    content.world.device.gravity = {0.0f, 0.0f, -1.0f};  // lying flat
    ASSERT_TRUE(content.StepUntil([this] { return content.refs.tiltWarningManager->isActive; }, 5.0f));
    // The device is upright again before the press, so the cause of the warning is gone when it is
    // closed. Closing it leads to the pause screen, and play resumes only from there.
    content.world.device.gravity = {0.0f, -1.0f, 0.0f};
    ASSERT_TRUE(content.Press("tilt.back"));
    ASSERT_TRUE(content.refs.pauseManager->isActive);
    ASSERT_TRUE(content.Press("pause.back"));
    ASSERT_EQ(State(), GameState_t::Session);

    content.refs.target->Kill();
    ASSERT_TRUE(content.StepUntil([this] { return content.refs.gameOverManager->isActive; }, 4.0f));
    // The screen can be active before its scores button accepts a press, hence this second wait.
    ASSERT_TRUE(content.StepUntil([this] { return content.refs.gameOverManager->ScoresEnabled(); }, 1.0f));
    ASSERT_TRUE(content.Press("gameover.scores"));
    EXPECT_EQ(Calls("showLeaderboard"), 1);
    ASSERT_TRUE(content.Press("gameover.options"));
    ASSERT_TRUE(content.refs.optionsManager->isActive);
    ASSERT_TRUE(content.Press("options.back"));
    ASSERT_TRUE(content.refs.gameOverManager->isActive);
    ASSERT_TRUE(content.Press("gameover.retry"));
    ReachSession();
    // At least 30 frames have been stepped since the retry, so a small time, not zero, is the sign
    // of a new session.
    EXPECT_LT(content.refs.gameManager->sessionTime, 1.0f);
    EXPECT_EQ(content.Warnings(), std::vector<std::string>{});
}

}  // namespace
}  // namespace twintilt::testing
