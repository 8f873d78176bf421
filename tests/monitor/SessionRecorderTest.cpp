/*
 * Plays one session in which nothing is pressed after start, then checks the recorder's windows
 * against it. From the start press on, a frame steps the world first and is then shown to the
 * recorder. After game over the windows are summed, and the sums must agree with the flow's own
 * session time and with what an idle player can have: hits taken, but no kills.
 */
#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "flow/MainMenuManager.h"
#include "monitor/SessionRecorder.h"
#include "support/ContentWorld.h"

namespace twintilt::testing {
namespace {

// A player who presses start and then does nothing: every enemy shot that is fired flies in.
TEST(SessionRecorder, CountsAnIdleSessionWindowByWindow) {
    ContentWorld content;
    content.world.engine.random.Seed(2);
    content.world.engine.settings.SetInt("tutorialDone", 1);
    content.world.device.keepRecords = false;
    SessionRecorder recorder(content.refs);
    ASSERT_TRUE(content.StepUntil([&] { return content.refs.mainMenuManager->isActive; }, 12.0f));
    content.Press("start");
    const GameManager& flow = *content.refs.gameManager;
    // The 600 s cap ends the loop if game over never comes; the assertion after it then fails.
    while (flow.state != GameState_t::GameOver && flow.sessionTime < 600.0f) {
        content.world.Step();
        recorder.AfterFrame();
    }
    ASSERT_EQ(flow.state, GameState_t::GameOver);

    const std::vector<SessionWindow>& windows = recorder.Windows();
    // The cast drops the fraction, so this is the full windows plus the one the session ended in:
    // were a window 10 s, a 34 s session would give 3 + 1 = 4.
    ASSERT_EQ(windows.size(), static_cast<std::size_t>(flow.sessionTime / SessionRecorder::kWindow) + 1);
    double played = 0.0;
    int hits = 0;
    int kills = 0;
    int shots = 0;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        played += windows[i].played;
        hits += windows[i].hitsTaken;
        kills += windows[i].kills;
        shots += windows[i].enemyShots;
        if (i + 1 < windows.size()) {
            EXPECT_NEAR(windows[i].played, SessionRecorder::kWindow, 0.02) << i;
        }
        EXPECT_GT(windows[i].enemyTime, 0.0) << "enemies stand in every window; " << i;
    }
    EXPECT_NEAR(played, flow.sessionTime, 0.02);
    // Three health points, no pickup ever collected: the third hit ends it.
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(kills, 0);
    EXPECT_GE(shots, hits);
    ASSERT_TRUE(recorder.FirstEnemyShot());
    EXPECT_GT(*recorder.FirstEnemyShot(), 0.0f);
    EXPECT_LT(*recorder.FirstEnemyShot(), flow.sessionTime);
}

}  // namespace
}  // namespace twintilt::testing
